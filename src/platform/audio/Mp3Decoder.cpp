/*
 * Decodes an mp3 into interleaved float samples by reading it through libmpg123 to the end. The
 * handle is first offered a range of rates in float only, then pinned to the format found in the
 * stream, and a loop collects the output. Each failure returns empty through one helper that also
 * fills the caller's error text.
 */
#include "platform/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <memory>
#include <mutex>
#include <string>

namespace plat {

namespace {

bool libraryReady() {
    static std::once_flag once;
    static bool ok = false;
    // call_once makes concurrent first callers wait for the one init; its result then holds for
    // the process.
    std::call_once(once, [] { ok = mpg123_init() == MPG123_OK; }); // no-op on current libmpg123
    return ok;
}

struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

} // namespace

std::optional<DecodedSound> decodeMp3(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<DecodedSound> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!libraryReady()) return fail("the mp3 decoder could not start");
    int rc = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> h(mpg123_new(nullptr, &rc));
    if (!h) return fail(mpg123_plain_strerror(rc));
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(h.get());
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(h.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(h.get(), file.string().c_str()) != MPG123_OK) return fail(mpg123_strerror(h.get()));
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK)
        return fail(std::string("not an mp3: ") + mpg123_strerror(h.get()));
    // Only the detected format stays allowed, so the rate and channel count stored once below
    // describe every sample appended.
    mpg123_format_none(h.get());
    mpg123_format(h.get(), rate, channels, MPG123_ENC_FLOAT_32);

    DecodedSound out;
    out.rate = static_cast<int>(rate);
    out.channels = channels;
    std::vector<unsigned char> buffer(64 * 1024);
    for (;;) {
        size_t done = 0;
        rc = mpg123_read(h.get(), buffer.data(), buffer.size(), &done);
        const auto* f = reinterpret_cast<const float*>(buffer.data());
        // Appended before rc is examined, because a read that ends with a status other than OK can
        // still have delivered bytes.
        out.samples.insert(out.samples.end(), f, f + done / sizeof(float));
        if (rc == MPG123_DONE) break;
        if (rc == MPG123_NEW_FORMAT) continue;
        if (rc != MPG123_OK) return fail(std::string("corrupt mp3: ") + mpg123_strerror(h.get()));
    }
    if (out.samples.empty()) return fail("no audio in the file");
    return out;
}

} // namespace plat
