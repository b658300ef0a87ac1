#include "model/extended_precision.h"  // compiled always, so the check always runs
