/*
 * Registers the output files' sink by address; ownership is not passed.
 */
#include "post/run/run_sink.h"

#include "post/output/block_sink.h"
#include "post/output/nc_files.h"

void run_sink_connect() { set_block_sink(&file_block_sink()); }
