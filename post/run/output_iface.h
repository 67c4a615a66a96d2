// The block output, output files, listing pages and numbered messages that the record
// loop, the end of program and the dispatcher call (post/output).
#pragma once

#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
