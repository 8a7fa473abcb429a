#include "foundation/base/ZRException.h"
