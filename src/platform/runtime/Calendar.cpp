/*
 * Reads the system clock as a local date, falling back to 1970-01-01 when conversion fails.
 */
#include "platform/runtime/Calendar.h"

#include <ctime>

namespace plat {

CalendarDate localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace plat
