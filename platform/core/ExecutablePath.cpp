/*
 * Finds the executable's directory through the Linux /proc/self/exe link, giving an empty path if
 * reading it fails.
 */
#include "platform/core/ExecutablePath.h"

#include <system_error>

namespace engine {

std::filesystem::path executableDirectory() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

} // namespace engine
