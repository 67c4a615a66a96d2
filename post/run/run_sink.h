// Makes the run's output files the block builder's sink: NC records to the NC output
// channel, listing lines to the listing, messages to the numbered messages (the output
// files' own sink, file_block_sink()).
#pragma once

void run_sink_connect();
