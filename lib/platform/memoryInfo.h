// Memory figure: stands in for GlobalMemoryStatusEx (total physical memory).
#pragma once

class localMemoryInfo {
public:
    localMemoryInfo() = delete;
    // Total physical memory in bytes; 0 when the system does not tell.
    static double totalPhysicalBytes();
};
