/*
 * Builds a coloured stderr logger; spdlog registers its name, so a second call throws.
 */
#include "platform/core/LogConsole.h"

#include <spdlog/sinks/stdout_color_sinks.h>

std::shared_ptr<spdlog::logger> makeConsoleLogger() {
    auto logger = spdlog::stderr_color_mt("bramblecove");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    return logger;
}
