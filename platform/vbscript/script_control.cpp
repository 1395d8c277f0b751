#include "platform/vbscript/script_control.h"
