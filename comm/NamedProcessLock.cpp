#include "comm/NamedProcessLock.h"

#include <map>
#include <memory>
#include <string>

std::mutex& NamedProcessLock(const char* name) {
    static std::mutex registryLock;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    std::lock_guard<std::mutex> lock(registryLock);
    auto& slot = locks[name ? name : ""];
    if (!slot) slot = std::make_unique<std::mutex>();
    return *slot;
}
