// clsHideBar has no behaviour beyond its header: the request is recorded, nothing else
// can be done about the desktop's panel from here.
#include "show/model/clsHideBar.h"
