// Definitions of the shared global data areas. Every area starts as zero bytes.
#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/merge_areas.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/post_words.h"
#include "include/run_state.h"

// Gives the areas that the headers declare extern their one storage, through which routines share
// state without passing it as arguments.
icomon_area icomon;
rcomon_area rcomon;
ccomon_area ccomon;
// Until this start table is filled every start is 0, so each C(k) has length 0 and C_set stores
// nothing.
chrcom_area chrcom;
lcomon_area lcomon;
mcomon_area mcomon;
hcomon_area hcomon;
int32_t revcom;
// Starts with maybe_on true, so codes count as possibly on until a pass finds them all off.
codtrk_area codtrk;
wrdtrk_area wrdtrk;
// Starts with all 3960 columns in use and segment_count -1, since the zeroed image is not yet
// blanks.
imgtrk_area imgtrk;

xcotrk_area xcotrk;

iclrdt_area iclrdt;
rclrdt_area rclrdt;
lclrdt_area lclrdt;

rmtdat_area rmtdat;
imtdat_area imtdat;
lmtdat_area lmtdat;
cmoton_area cmoton;
icircl_area icircl;
lcircl_area lcircl;
rcircl_area rcircl;
icycdt_area icycdt;
lcycdt_area lcycdt;
rcycdt_area rcycdt;
ispndt_area ispndt;
lspndt_area lspndt;
rspndt_area rspndt;
ledmdt_area ledmdt;
redmdt_area redmdt;

ippmsc_area ippmsc;
lppmsc_area lppmsc;
rppmsc_area rppmsc;
ppmsc2_area ppmsc2;
isoint_area isoint;
isorel_area isorel;
isostm_area isostm;
imrgdt_area imrgdt;
tmrgdt_area tmrgdt;
rmrgdt_area rmrgdt;
lmrgdt_area lmrgdt;
imrsav_area imrsav;
lmrsav_area lmrsav;
rmrsav_area rmrsav;
cmrsav_area cmrsav;
tur1_area tur1;
tur2_area tur2;
filenm_area filenm;
file2_area file2;
file3_area file3;
// Takes its start values from a function, not from zeroed storage.
toolrun_area toolrun = toolrun_start_values();
hwords_area hwords;

xcomon_area xcomon;
headr1_area headr1;
headr2_area headr2;
timdt_area timdt;
