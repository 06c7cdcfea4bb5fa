#pragma once
// The program's one source of randomness, seeded (--seed) so runs can be repeated.
#include <cmath>
#include <cstdint>
#include <random>

namespace plat {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    // A real number in [0, 1), like the runtime's random().
    double next() {
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
        // The standard distribution may round up to 1.0; callers index with floor(next() * n).
        return r < 1.0 ? r : std::nextafter(1.0, 0.0);
    }
    // A whole number in [0, n); 0 when n <= 0.
    int nextInt(int n) {
        if (n <= 0) return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

} // namespace plat
