#pragma once
// Where the log prints: the terminal (LogConsole.cpp), or a browser's console with each level as
// the console's own (LogConsoleWeb.cpp), so an error there shows as an error.
#include <spdlog/logger.h>

#include <memory>

std::shared_ptr<spdlog::logger> makeConsoleLogger();
