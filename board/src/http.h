// cpp-httplib as Debian builds it (with OpenSSL, whose err.h uses INT_MAX without
// including <climits> itself).
#pragma once

#include <climits>
#include <httplib.h>
