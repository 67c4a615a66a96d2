// Definitions of the shared global data areas. Every area starts as zero bytes.
#include "include/machine_data.h"

icomon_area icomon;
rcomon_area rcomon;
ccomon_area ccomon;
chrcom_area chrcom;
lcomon_area lcomon;
mcomon_area mcomon;
hcomon_area hcomon;
int32_t revcom;
