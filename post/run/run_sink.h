// Where the block builder's NC records, listing lines and messages go in a run: the NC
// output channel (gpwrit), the listing (prnter) and the numbered messages (pp_error).
#pragma once

// Makes the run's writers the block builder's sink.
void run_sink_connect();
