#pragma once
// A host file descriptor owned by one object: closed when the object goes, so
// that no path of the host code leaks one and none is closed twice.

#include <utility>

namespace platform {

class HostDescriptor {
public:
    HostDescriptor() = default;
    explicit HostDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~HostDescriptor() { reset(); }
    HostDescriptor(HostDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    HostDescriptor& operator=(HostDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    HostDescriptor(const HostDescriptor&) = delete;
    HostDescriptor& operator=(const HostDescriptor&) = delete;

    // The descriptor, -1 when none is held.
    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(descriptor_, -1); }
    // Closes the descriptor held, if any; the result of close(2), 0 for none.
    int reset();

private:
    int descriptor_ = -1;
};

}  // namespace platform
