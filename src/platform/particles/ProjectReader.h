#pragma once
// Reads a particle project from the bytes of its text file (format: docs/particles.md).
// Never throws; a malformed file gives no project and an error naming the line and the fault.
// A project whose particles could live for ever (no life, no age action) or that could grow
// without bound is refused, so every effect ends by itself once its clocks stop.
#include <optional>
#include <string>
#include <string_view>

#include "platform/particles/Project.h"

namespace plat::particles {

struct ReadResult {
    std::optional<Project> project;
    std::string error; // empty when the project was read
    explicit operator bool() const { return project.has_value(); }
};

ReadResult readProject(std::string_view bytes);

// Limits the reader enforces (documented in docs/particles.md).
constexpr std::size_t kMaxProjectBytes = 256 * 1024;
constexpr int kMaxEmitters = 32;
constexpr int kMaxParticlesPerEmitter = 8192;
constexpr double kMaxRate = 10000;
constexpr double kMaxLife = 60;
// The shortest time between two bursts of an impulse clock (the reader's message says 0.001).
constexpr double kMinBurstInterval = 0.001;

} // namespace plat::particles
