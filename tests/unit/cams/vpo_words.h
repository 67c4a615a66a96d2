// The CL words of the postprocessor: its word table, code by code, and the words its ISO
// 4343 reader knows that the table lacks, with their codes.
#pragma once

struct Word {
  // Upper case and at most six characters. Keys are case-sensitive, and longer words share the
  // single key -1, so a seven-letter word could not be told from another long one.
  const char* word;
  // The codes here stay below 2000, the range that the minor lookup prefers: given a file entry
  // COPY 1500 and the built-in COPY 2505, it returns 1500.
  int code;
};

// Kept in ascending order of code, with no code used twice, which makes a gap or a clash easy to
// see when adding an entry. Where the reader has another code for one of these words, this table's
// wins: BORE is 82 here and 278 in the reader, and the test expects 82. The size is deduced from
// the list and the loop runs over the whole array, so a new pair is checked without further
// changes.
const Word kTableWords[] = {
    {"ATANGL", 1}, {"CENTER", 2}, {"OPSTOP", 3}, {"HELIX", 4}, {"RAPID", 5}, {"INVERS", 6},
    {"LARGE", 7}, {"LEFT", 8}, {"LENGTH", 9}, {"UNLOAD", 10}, {"PENUP", 11}, {"PENDWN", 12},
    {"ZERO", 13}, {"USERCM", 14}, {"RESET", 15}, {"BREAK", 16}, {"GOHOME", 17}, {"PLUS", 19},
    {"FACEML", 22}, {"RADIUS", 23}, {"RIGHT", 24}, {"SCALE", 25}, {"SMALL", 26}, {"TIMES", 28},
    {"XYPLAN", 33}, {"YZPLAN", 37}, {"ZXPLAN", 41}, {"IN", 48}, {"OUT", 49}, {"ALL", 51},
    {"TPI", 52}, {"NOMORE", 53}, {"SAME", 54}, {"MODIFY", 55}, {"START", 57}, {"ENDARC", 58},
    {"CCLW", 59}, {"CLW", 60}, {"MEDIUM", 61}, {"HIGH", 62}, {"LOW", 63}, {"DECR", 65},
    {"INCR", 66}, {"PITCH", 67}, {"ROTREF", 68}, {"ON", 71}, {"OFF", 72}, {"IPM", 73},
    {"IPR", 74}, {"CIRCUL", 75}, {"LINEAR", 76}, {"PARAB", 77}, {"RPM", 78}, {"MAXRPM", 79},
    {"TURN", 80}, {"FACE", 81}, {"BORE", 82}, {"BOTH", 83}, {"XAXIS", 84}, {"YAXIS", 85},
    {"ZAXIS", 86}, {"MAXDPM", 87}, {"AUTO", 88}, {"FLOOD", 89}, {"MIST", 90}, {"STEP", 92},
    {"RAIL", 93}, {"SIDE", 94}, {"PICKUP", 95}, {"PROBE", 96}, {"REV", 97}, {"SWITCH", 108},
    {"NORMAL", 109}, {"TRFORM", 110}, {"VTLAXS", 111}, {"UP", 112}, {"DOWN", 113}, {"LOCK", 114},
    {"SFM", 115}, {"XCOORD", 116}, {"YCOORD", 117}, {"ZCOORD", 118}, {"SOLID", 123},
    {"DASH", 124}, {"DOTTED", 125}, {"CTRLIN", 126}, {"DITTO", 127}, {"PEN", 128},
    {"SCRIBE", 129}, {"ACT", 130}, {"AMP", 131}, {"ARM", 132}, {"BAR", 133}, {"INTENS", 134},
    {"CANCEL", 135}, {"CAR", 136}, {"CLEAR", 137}, {"DEACT", 138}, {"COLLET", 139},
    {"AAXIS", 140}, {"BAXIS", 141}, {"CAXIS", 142}, {"OPTION", 144}, {"RANGE", 145}, {"TO", 146},
    {"FULL", 147}, {"FRONT", 148}, {"REAR", 149}, {"SADDLE", 150}, {"MILL", 151}, {"THRU", 152},
    {"DEEP", 153}, {"SLOPE", 154}, {"SETOOL", 155}, {"SETANG", 156}, {"HOLDER", 157},
    {"MANUAL", 158}, {"ADJUST", 159}, {"CUTANG", 160}, {"NOW", 161}, {"NEXT", 162},
    {"DRILL", 163}, {"DOOR", 164}, {"PART", 165}, {"NEUTRL", 166}, {"GAS", 167}, {"TAP", 168},
    {"NOX", 169}, {"NOY", 170}, {"NOZ", 171}, {"CHASE", 172}, {"CSKDIA", 173}, {"OXYGEN", 174},
    {"POWDER", 175}, {"INHIBT", 176}, {"TABLE", 177}, {"POWER", 178}, {"MAXFED", 179},
    {"DISABL", 180}, {"ENABLE", 181}, {"ARC", 182}, {"RAMP", 183}, {"RETURN", 184},
    {"SHUTTR", 185}, {"PRESS", 186}, {"AVOID", 187}, {"PRESET", 188}, {"AT", 189},
    {"NIBBLE", 190}, {"VOLT", 191}, {"WATT", 192}, {"FINE", 193}, {"NOBACK", 194},
    {"COARSE", 195}, {"NUMBER", 196}, {"SKIP", 197}, {"OPEN", 202}, {"CLOSE", 203},
    {"DIAMTR", 205}, {"COMBIN", 208}, {"ABSOL", 218}, {"SCALOP", 222}, {"TLAXIS", 225},
    {"TOOL", 226}, {"XOFF", 228}, {"YOFF", 229}, {"ZOFF", 230}, {"TAPER", 236}, {"CAM", 237},
    {"CHAMFR", 238}, {"PALLET", 239}, {"ORIENT", 246}, {"ROUGH", 247}, {"FINISH", 248},
    {"GROOVE", 249}, {"REPEAT", 254}, {"CSINK", 256}, {"ENGAGE", 257}, {"LIFT", 258},
    {"REAM", 262}, {"BEVEL", 267}, {"LINE", 269}, {"UAXIS", 271}, {"VAXIS", 272}, {"CORNER", 274},
    {"TORCH", 275}, {"DRAG", 278}, {"DWELL", 279}, {"RAPTO", 280}, {"FEDTO", 281}, {"QUILL", 287},
    {"BRKCHP", 288}, {"NODRAG", 289}, {"HOLDIA", 293}, {"TLANGL", 294}, {"RTRCTO", 295},
    {"TANGNT", 298}, {"MM", 301}, {"CM", 302}, {"INCHES", 303}, {"FEET", 304}, {"DEPTH", 305},
    {"GRID", 306}, {"CLIMB", 310}, {"FORWRD", 311}, {"MMPM", 315}, {"MMPR", 316}, {"BACK", 317},
    {"CSS", 319}, {"DELZ", 320}, {"BAKWRD", 321}, {"FPM", 322}, {"FPR", 323}, {"GAGE", 324},
    {"HEIGHT", 325}, {"LEAD", 326}, {"LOWLFT", 327}, {"MANOP", 328}, {"NOREVR", 329},
    {"RAPOUT", 330}, {"STEPR", 332}, {"UPRGT", 335}, {"R0", 340}, {"R1", 341}, {"R2", 342},
    {"R3", 343}, {"R4", 344}, {"R5", 345}, {"R6", 346}, {"R7", 347}, {"R8", 348}, {"R9", 349},
    {"RAM", 500}, {"SMM", 505}, {"MAIN", 513}, {"HEAD", 1002}, {"MODE", 1003}, {"CLEARP", 1004},
    {"TMARK", 1005}, {"REWIND", 1006}, {"CUTCOM", 1007}, {"REVERS", 1008}, {"FEDRAT", 1009},
    {"DELAY", 1010}, {"AIR", 1011}, {"OPSKIP", 1012}, {"LEADER", 1013}, {"PPLOT", 1014},
    {"MACHIN", 1015}, {"MCHTOL", 1016}, {"PIVOTZ", 1017}, {"MCHFIN", 1018}, {"SEQNO", 1019},
    {"DISPLY", 1021}, {"AUXFUN", 1022}, {"CHECK", 1023}, {"TOOLNO", 1025}, {"ORIGIN", 1027},
    {"ARCSLP", 1029}, {"COOLNT", 1030}, {"SPINDL", 1031}, {"TURRET", 1033}, {"ROTHED", 1035},
    {"THREAD", 1036}, {"TRANS", 1037}, {"PLOT", 1041}, {"OVPLOT", 1042}, {"LETTER", 1043},
    {"PPRINT", 1044}, {"PARTNO", 1045}, {"INSERT", 1046}, {"PREFUN", 1048}, {"COUPLE", 1049},
    {"ASLOPE", 1053}, {"CYCLE", 1054}, {"CLRSRF", 1057}, {"DRAFT", 1059}, {"MIRROR", 1060},
    {"SLOWDN", 1063}, {"MAXVEL", 1064}, {"UNITS", 1065}, {"ROTATE", 1066}, {"LINTOL", 1067},
    {"SAFETY", 1069}, {"SENSOR", 1072}, {"CHUCK", 1073}, {"CLAMP", 1074}, {"LOAD", 1075},
    {"OP", 1077}, {"IGNORE", 1080}, {"RESTOR", 1081}, {"OFSTNO", 1083}, {"LASER", 1084},
    {"EDM", 1085}, {"FLAME", 1086}, {"SET", 1087}, {"TIME", 1088}, {"PUNCH", 1089},
    {"TLSTCK", 1090}, {"CATCHR", 1091}, {"BARFED", 1092}, {"JAWS", 1093}, {"MACALL", 1095},
    {"MACST", 1096}, {"MACND", 1097}, {"STLOOP", 1098}, {"NDLOOP", 1099}, {"SELECT", 1101},
};

// Words that do not occur in kTableWords, so the two arrays never ask for different codes for one
// word. The codes, however, do overlap: LIMIT has 1023 like CHECK, and POSX has 84 like XAXIS,
// while TOL 1186 and MACH 1199 appear only here. A code therefore cannot be turned back into a
// single word across both arrays. Unlike the table words, these are tested through the minor
// lookup only, even when the code is above 1000, as with ROTABL 1066.
const Word kReaderWords[] = {
    {"LIMIT", 1023}, {"RETRCT", 7}, {"MOVE", 17}, {"ROTABL", 1066}, {"TOL", 1186}, {"END", 1},
    {"SYNCTR", 1077}, {"STOP", 2}, {"MACH", 1199}, {"OSETNO", 159}, {"PERMIN", 501},
    {"PERREV", 504}, {"WAXIS", 229}, {"DIAMET", 173}, {"POSX", 84}, {"POSY", 85}, {"POSZ", 86},
    {"MINUS", 10}, {"LINCIR", 77},
};
