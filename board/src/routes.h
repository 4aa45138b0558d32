// The board's routes, one short handler each.
#pragma once

#include "http.h"

#include "app.h"

namespace board {

void InstallRoutes(httplib::Server& server, App& app);

}  // namespace board
