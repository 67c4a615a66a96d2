// Definitions of the generator's default snapshot areas. Every area starts as zero bytes.
#include "include/mdf_snapshot.h"

imdfcm_area imdfcm;
cmdfcm_area cmdfcm;
rmdfcm_area rmdfcm;
lmdfcm_area lmdfcm;
