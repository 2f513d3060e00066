/*
 * Packs each frame's input into bytes, and plays those bytes back in place of the devices. On the
 * way in, beginFrame encodes a frame, equal neighbours merge into a count, flush stores a run as
 * its difference from the last stored record, and write wraps the stream in a header and a
 * checksum. On the way out, parse checks the file and trial-decodes its records before a player is
 * built. Each played frame then goes next, beginFrame, endFrame: take a frame, swap the recorded
 * input in, give the viewer's back. Writer and Reader calls must match field for field, in the
 * same order.
 */
#include "apps/wheelie/Replay.hpp"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace wheelie {

using namespace engine;

namespace {

constexpr char kMagic[8] = {'W', 'H', 'E', 'E', 'L', 'R', 'E', 'C'};
// Stored right after the magic; parse refuses a file with any other number.
constexpr std::uint32_t kVersion = 1;
// The tag of the optional field after the frames: the rider's leaderboard account.
constexpr std::uint8_t kAccountField = 1;
// No ride of ours comes near this; a bigger file is not a recording.
constexpr size_t kMaxFile = 256u << 20;
// Nor does any ride last half a day, at any frame rate.
constexpr double kMaxSeconds = 12 * 3600.0;
// 43.2 million, which is half a day at 1000 frames a second.
constexpr std::uint64_t kMaxFrames = 12ull * 3600 * 1000;

// FNV-1a over n bytes. Passing an earlier result as h carries that hash on, as programFileHash
// does for its tail; n of 0 returns h unchanged.
std::uint64_t fnv(const std::uint8_t* p, size_t n, std::uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Appends to a vector it does not own, so that vector must outlive it. Numbers of fixed width go
// low byte first, whatever the machine's own order.
struct Writer {
    std::vector<std::uint8_t>& out;
    void u8(std::uint8_t v) { out.push_back(v); }
    void raw(const void* p, size_t n) {
        auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void u16(std::uint16_t v) { u8(v & 0xff), u8(v >> 8); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The bits are copied, not the value converted, so a float comes back exactly, down to a
    // negative zero.
    void f32(float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    }
    void f64(double d) {
        std::uint64_t v;
        std::memcpy(&v, &d, 8);
        u64(v);
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 gives 0xAC and
    // 0x02; a value below 128 takes one byte.
    void var(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    void str(const std::string& s) {
        var(s.size());
        raw(s.data(), s.size());
    }
    template <size_t N>
    void bits(const std::array<bool, N>& a) {
        // Eight flags a byte, the first in the lowest bit. Ten flags take two bytes, and the six
        // spare bits stay zero.
        for (size_t i = 0; i < N; i += 8) {
            std::uint8_t b = 0;
            for (size_t j = 0; j < 8 && i + j < N; ++j) b |= static_cast<std::uint8_t>(a[i + j]) << j;
            u8(b);
        }
    }
};

// Reads within n bytes at p, which it does not own. The first read past the end sets bad, and from
// then on numbers read as 0, so a caller can read a row of fields and test bad once at the end.
struct Reader {
    const std::uint8_t* p;
    size_t n;
    size_t at = 0;
    bool bad = false;
    bool need(size_t k) {
        // Compares k with what is left instead of adding it to at, since a huge length from the
        // file could make that sum wrap. This relies on at never passing n.
        if (bad || n - at < k) bad = true;
        return !bad;
    }
    std::uint8_t u8() { return need(1) ? p[at++] : 0; }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(u8()) << (8 * i);
        return v;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
    float f32() {
        std::uint32_t v = u32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    double f64() {
        std::uint64_t v = u64();
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    // The reverse of Writer::var: 0xAC, 0x02 gives 44 + (2 << 7) = 300. Ten bytes cover 64 bits,
    // so a tenth that still asks for more is damage. Input that runs out reads as 0, which ends
    // the loop with bad set.
    std::uint64_t var() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = u8();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        bad = true;
        return 0;
    }
    void str(std::string& s) {
        std::uint64_t len = var();
        // Tested before assigning, so a damaged length can neither read outside the buffer nor ask
        // for a huge string.
        if (!need(len)) return;
        s.assign(reinterpret_cast<const char*>(p + at), len);
        at += len;
    }
    template <size_t N>
    void bits(std::array<bool, N>& a) {
        for (size_t i = 0; i < N; i += 8) {
            std::uint8_t b = u8();
            for (size_t j = 0; j < 8 && i + j < N; ++j) a[i + j] = (b >> j) & 1;
        }
    }
};

// The fields before the text have fixed sizes, so they sit at the same offsets in every record.
// That is what lets putRecord compare two frames word by word and find few changes.
void encodeFrame(Writer& w, double dt, const InputState& s) {
    w.f64(dt);
    w.bits(s.keys), w.bits(s.pressed), w.bits(s.released);
    w.bits(s.padDown), w.bits(s.padPressed), w.bits(s.padReleased);
    for (float a : s.axes) w.f32(a);
    w.f32(s.mouse.x), w.f32(s.mouse.y), w.f32(s.scroll.x), w.f32(s.scroll.y);
    w.f32(s.acceleration.x), w.f32(s.acceleration.y), w.f32(s.acceleration.z);
    w.u8(static_cast<std::uint8_t>(s.back | (s.gamepadConnected << 1)));
    w.u16(static_cast<std::uint16_t>(s.screenW)), w.u16(static_cast<std::uint16_t>(s.screenH));
    w.str(s.text);
    // The count is stored in one byte, so no more than the first 255 pointers are kept.
    const size_t n = s.pointers.size() < 255 ? s.pointers.size() : 255;
    w.u8(static_cast<std::uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const Pointer& p = s.pointers[i];
        w.u32(static_cast<std::uint32_t>(p.id));
        w.f32(p.position.x), w.f32(p.position.y), w.f32(p.delta.x), w.f32(p.delta.y);
        w.u8(static_cast<std::uint8_t>(p.down | (p.pressedThisFrame << 1) | (p.releasedThisFrame << 2)));
    }
}

// Mirrors encodeFrame. Damage shows in r.bad, not in a return value, so the caller tests that
// before using the result. The range test on dt is written as a negation so that a NaN fails it
// too.
void decodeFrame(Reader& r, double& dt, InputState& s) {
    dt = r.f64();
    r.bits(s.keys), r.bits(s.pressed), r.bits(s.released);
    r.bits(s.padDown), r.bits(s.padPressed), r.bits(s.padReleased);
    for (float& a : s.axes) a = r.f32();
    s.mouse.x = r.f32(), s.mouse.y = r.f32(), s.scroll.x = r.f32(), s.scroll.y = r.f32();
    s.acceleration.x = r.f32(), s.acceleration.y = r.f32(), s.acceleration.z = r.f32();
    const std::uint8_t flags = r.u8();
    s.back = flags & 1, s.gamepadConnected = (flags >> 1) & 1;
    s.screenW = r.u16(), s.screenH = r.u16();
    r.str(s.text);
    const int n = r.u8();
    s.pointers.resize(static_cast<size_t>(n));
    for (Pointer& p : s.pointers) {
        p.id = static_cast<int>(r.u32());
        p.position.x = r.f32(), p.position.y = r.f32(), p.delta.x = r.f32(), p.delta.y = r.f32();
        const std::uint8_t f = r.u8();
        p.down = f & 1, p.pressedThisFrame = (f >> 1) & 1, p.releasedThisFrame = (f >> 2) & 1;
    }
    // A frame's length outside what a frame can be is damage, not a slow machine.
    if (!(dt >= 0 && dt <= 10)) r.bad = true;
}

std::string hex(std::uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// A frame record goes into the stream as its repeat count and either in full or, when it is as
// long as the one before, as the four-byte words that changed: an autopilot's tilt changes one
// word a frame, a player's keys a few bits now and then.
void putRecord(Writer& w, std::uint32_t repeat, const std::vector<std::uint8_t>& rec,
               const std::vector<std::uint8_t>& before) {
    w.var(repeat);
    w.var(rec.size());
    // The first record of a stream also comes this way, as the one before it is still empty.
    if (rec.size() != before.size()) {
        w.u8(0);
        w.raw(rec.data(), rec.size());
        return;
    }
    w.u8(1);
    // Rounded up, so a short tail counts as a word: a 10-byte record has three words, the last of
    // two bytes, and a one-byte mask.
    const size_t words = (rec.size() + 3) / 4;
    const size_t maskAt = w.out.size();
    // Room for the mask is made first, all zero, and the changed words follow it. The mask is
    // reached by index because raw may move the vector's memory.
    w.out.resize(maskAt + (words + 7) / 8, 0);
    for (size_t i = 0; i < words; ++i) {
        const size_t from = 4 * i, len = rec.size() - from < 4 ? rec.size() - from : 4;
        if (std::memcmp(rec.data() + from, before.data() + from, len) == 0) continue;
        w.out[maskAt + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
        w.raw(rec.data() + from, len);
    }
}

// The next record into `rec` (which holds the one before); false when the stream is damaged.
bool getRecord(Reader& r, std::uint64_t& repeat, std::vector<std::uint8_t>& rec) {
    repeat = r.var();
    const std::uint64_t size = r.var();
    const std::uint8_t kind = r.u8();
    // A repeat of 0 would make next() count down past zero. The size limit of 1 MiB holds before
    // anything is allocated for the record.
    if (r.bad || repeat == 0 || size > 1u << 20) return false;
    if (kind == 0) {
        if (!r.need(size)) return false;
        rec.assign(r.p + r.at, r.p + r.at + size);
        r.at += size;
        return true;
    }
    // A difference can only be laid over a record of the same size.
    if (kind != 1 || size != rec.size()) return false;
    const size_t words = (size + 3) / 4, maskBytes = (words + 7) / 8;
    if (!r.need(maskBytes)) return false;
    const std::uint8_t* mask = r.p + r.at;
    r.at += maskBytes;
    // With 10 bytes and mask bits 0 and 2 set, this reads 4 + 2 bytes and leaves the middle word
    // as it was. Running out halfway leaves rec partly changed, so callers stop at a false return.
    for (size_t i = 0; i < words; ++i) {
        if (!(mask[i / 8] & (1u << (i % 8)))) continue;
        const size_t from = 4 * i, len = size - from < 4 ? size - from : 4;
        if (!r.need(len)) return false;
        std::memcpy(rec.data() + from, r.p + r.at, len);
        r.at += len;
    }
    return true;
}

// Searching back from position 0 can only match at the start, so this tests the prefix without
// scanning the key.
bool isGhostPathKey(const std::string& k) { return k.rfind("6969", 0) == 0; }

} // namespace

namespace {

// The linker's build id of the program (a hash of everything linked into it), when it has one.
bool programBuildId(std::uint64_t& hash) {
    struct Found {
        std::uint64_t hash = 0;
        bool found = false;
    } f;
    // Visits the loaded objects until the callback returns non-zero. The callback is a plain
    // function pointer and cannot capture, so the result travels through the data pointer.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* f = static_cast<Found*>(data);
            for (int i = 0; i < info->dlpi_phnum && !f->found; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                // The segment's address in memory is the load offset plus the address in its
                // header.
                const auto* p = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + ph.p_vaddr);
                const std::uint8_t* end = p + ph.p_memsz;
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) n;
                    std::memcpy(&n, p, sizeof n);
                    const std::uint8_t* name = p + sizeof n;
                    // Name and description are each padded to a multiple of four: a name of 5
                    // bytes takes 8.
                    const std::uint8_t* desc = name + ((n.n_namesz + 3u) & ~3u);
                    // A note that would run past its segment ends the walk of that segment.
                    if (desc + n.n_descsz > end) break;
                    if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                        n.n_descsz >= 8) {
                        // An id can be longer than 64 bits, so it is hashed down to fit.
                        f->hash = fnv(desc, n.n_descsz);
                        f->found = true;
                        break;
                    }
                    p = desc + ((n.n_descsz + 3u) & ~3u);
                }
            }
            return 1; // the first object is the program itself; the libraries are not ours
        },
        &f);
    hash = f.hash;
    return f.found;
}

// Without a build id: the program file itself, read whole.
std::uint64_t programFileHash() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;
    std::vector<char> chunk(1 << 16);
    // Eight bytes a turn: the program is several megabytes.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read comes up short and ends the loop, but its bytes are still counted here and
        // hashed below.
        const size_t got = static_cast<size_t>(in.gcount());
        size_t i = 0;
        for (; i + 8 <= got; i += 8) {
            std::uint64_t v;
            std::memcpy(&v, chunk.data() + i, 8);
            h = (h ^ v) * 0x9e3779b97f4a7c15ull;
            // Multiplying only carries changes upward; the shift brings the high bits back down.
            h ^= h >> 29;
        }
        // The 0 to 7 bytes left over go in one at a time.
        h = fnv(reinterpret_cast<const std::uint8_t*>(chunk.data() + i), got - i, h);
    }
    return h;
}

} // namespace

std::uint64_t buildHash() {
    // The linker's id changes with any change to the game's code or built-in content, like the
    // file's own hash, and costs nothing to read where reading the file costs a replay's start.
    static const std::uint64_t hash = [] {
        std::uint64_t h = 0;
        return programBuildId(h) ? h : programFileHash();
    }();
    return hash;
}

std::vector<StoreEntry> storeForReplay(const Store& store) {
    std::vector<StoreEntry> out;
    for (StoreEntry& e : store.entries())
        if (!isGhostPathKey(e.key)) out.push_back(std::move(e));
    return out;
}

// -- recording --------------------------------------------------------------------------------

void ReplayRecorder::beginFrame() {
    // Runs of equal frames collapse here: for A, A, A, B the first A starts a run, two more raise
    // its count to 3, and B makes flush store it. The record includes the frame's length, so the
    // same keys with another dt start a new run.
    input_.captureState(state_);
    record_.clear();
    Writer w{record_};
    encodeFrame(w, dt_, state_);
    ++frames_;
    if (repeat_ > 0 && record_ == last_) {
        ++repeat_;
        return;
    }
    // Must come before the swap, because flush stores last_.
    flush();
    last_.swap(record_);
    repeat_ = 1;
}

// Stores the waiting run, if there is one. written_ is the record last put in the stream, the same
// one getRecord holds when it reaches this point; if the two differed, the stored words would be
// laid over the wrong bytes.
void ReplayRecorder::flush() {
    if (repeat_ == 0) return;
    Writer w{stream_};
    putRecord(w, repeat_, last_, written_);
    written_.assign(last_.begin(), last_.end());
    repeat_ = 0;
}

bool ReplayRecorder::write(const std::string& file, ReplayInfo info, std::string& error) {
    // The last run is still waiting. Without this the stream would hold fewer frames than frames_
    // says, and parse would refuse the file.
    flush();
    std::vector<std::uint8_t> out;
    Writer w{out};
    w.raw(kMagic, sizeof kMagic);
    w.u32(kVersion);
    w.u64(info.build);
    w.u64(info.seed);
    w.u32(static_cast<std::uint32_t>(info.scene));
    w.str(info.mode);
    w.str(info.autopilot);
    w.var(info.store.size());
    for (const StoreEntry& e : info.store) {
        w.u8(static_cast<std::uint8_t>(e.kind));
        w.str(e.key);
        if (e.kind == ValueKind::Int) w.u32(static_cast<std::uint32_t>(e.i));
        else if (e.kind == ValueKind::Float) w.f32(e.f);
        else w.str(e.s);
    }
    // The recorder's own count is stored; info.frames is not used here.
    w.u64(frames_);
    w.u64(info.finalHash);
    w.var(stream_.size());
    w.raw(stream_.data(), stream_.size());
    // Fields after the frames are tagged, so a recording without them reads as before.
    if (info.account > 0) {
        w.u8(kAccountField);
        w.u64(static_cast<std::uint64_t>(info.account));
    }
    // Covers every byte before it, so it has to be written last.
    w.u64(fnv(out.data(), out.size()));
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing pushes out the buffered bytes, so a full disk is noticed before success is reported.
    if (f) f.close();
    if (!f) {
        error = "cannot write the recording to '" + file + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

// -- playing ----------------------------------------------------------------------------------

bool ReplayPlayer::read(const std::string& file, ReplayInfo& info, std::vector<std::uint8_t>& stream,
                        std::string& error) {
    std::error_code ec;
    // On Linux a folder can open for reading and fail only later, so it is tested first to give a
    // clear message.
    if (std::filesystem::is_directory(file, ec)) {
        error = "'" + file + "' is a folder, not a ride recording";
        return false;
    }
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        error = "cannot open the recording '" + file + "': " + std::strerror(errno);
        return false;
    }
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    f.seekg(0);
    // Tested before the buffer is allocated; tellg gives -1 when it fails.
    if (size < 0 || static_cast<size_t>(size) > kMaxFile) {
        error = "'" + file + "' is not a ride recording (it is too large)";
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    f.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!f) {
        error = "cannot read the recording '" + file + "'";
        return false;
    }
    return parse(bytes, file, info, stream, error);
}

// Adds to info.store and info.seconds, so info must come in fresh, as check and open see to. After
// a false return info and stream may be partly filled.
bool ReplayPlayer::parse(const std::vector<std::uint8_t>& bytes, const std::string& file, ReplayInfo& info,
                         std::vector<std::uint8_t>& stream, std::string& error) {
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "'" + file + "' is not a ride recording";
        return false;
    }
    Reader r{bytes.data(), bytes.size()};
    r.at = sizeof kMagic;
    const std::uint32_t version = r.u32();
    // Tested before the checksum, so a recording of another format is named as such and not as
    // damaged.
    if (version != kVersion) {
        error = "'" + file + "' is a recording of another format (version " + std::to_string(version) +
                ", this game reads " + std::to_string(kVersion) + ")";
        return false;
    }
    // Magic, version and checksum need 8 + 4 + 8 = 20 bytes; the size test comes first so that
    // size - 8 cannot reach before the start.
    if (bytes.size() < 8 + sizeof kMagic + 4 ||
        fnv(bytes.data(), bytes.size() - 8) != Reader{bytes.data() + bytes.size() - 8, 8}.u64()) {
        error = "the recording '" + file + "' is damaged or cut short; it is not played";
        return false;
    }
    // From here the checksum is out of reach, so no field can read into it.
    r.n = bytes.size() - 8;
    info.build = r.u64();
    info.seed = r.u64();
    info.scene = static_cast<int>(r.u32());
    r.str(info.mode);
    r.str(info.autopilot);
    const std::uint64_t entries = r.var();
    // An entry takes more than one byte, so a count above the file's size must be wrong.
    if (entries > r.n) r.bad = true;
    for (std::uint64_t i = 0; i < entries && !r.bad; ++i) {
        StoreEntry e;
        const std::uint8_t kind = r.u8();
        if (kind > 2) r.bad = true;
        e.kind = static_cast<ValueKind>(kind);
        r.str(e.key);
        if (e.kind == ValueKind::Int) e.i = static_cast<int>(r.u32());
        else if (e.kind == ValueKind::Float) e.f = r.f32();
        else r.str(e.s);
        info.store.push_back(std::move(e));
    }
    info.frames = r.u64();
    info.finalHash = r.u64();
    const std::uint64_t len = r.var();
    if (r.need(len)) {
        stream.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(r.at + len));
        r.at += static_cast<size_t>(len);
        // With nothing left, or another tag, the account stays 0.
        if (r.at < r.n && r.u8() == kAccountField) {
            const std::uint64_t account = r.u64();
            info.account = account <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(account) : 0;
        }
    }
    if (r.bad) {
        error = "the recording '" + file + "' is damaged; it is not played";
        return false;
    }
    // Every frame must decode before the ride starts: a bad one found halfway would end it there.
    Reader frames{stream.data(), stream.size()};
    std::uint64_t counted = 0;
    InputState scratch;
    std::vector<std::uint8_t> rec;
    double dt = 0;
    while (frames.at < frames.n && !frames.bad) {
        std::uint64_t repeat = 0;
        if (!getRecord(frames, repeat, rec)) {
            frames.bad = true;
            break;
        }
        Reader one{rec.data(), rec.size()};
        decodeFrame(one, dt, scratch);
        // Bytes left over mean the record does not have the layout decodeFrame expects, even if
        // each read succeeded.
        if (one.bad || one.at != rec.size()) frames.bad = true;
        // The recorder counts repeats in 32 bits; the ride as a whole must stay a ride.
        if (repeat > UINT32_MAX || counted + repeat > kMaxFrames) {
            frames.bad = true;
            break;
        }
        counted += repeat;
        // A run of 50 frames of 0.02 s adds one second.
        info.seconds += dt * static_cast<double>(repeat);
        if (info.seconds > kMaxSeconds) frames.bad = true;
    }
    if (frames.bad || counted != info.frames) {
        error = "the recording '" + file + "' is damaged; it is not played";
        return false;
    }
    return true;
}

namespace {

bool sameBuild(const std::string& file, const ReplayInfo& info, std::string& error) {
    if (info.build == buildHash()) return true;
    error = "the recording '" + file + "' was made by another build of the game (build " + hex(info.build) +
            ", this one is " + hex(buildHash()) + "); it would not ride the same, so it is not played";
    return false;
}

} // namespace

bool ReplayPlayer::check(const std::string& file, ReplayInfo& info, std::string& error) {
    std::vector<std::uint8_t> stream;
    return check(file, info, stream, error);
}

bool ReplayPlayer::check(const std::string& file, ReplayInfo& info, std::vector<std::uint8_t>& stream,
                         std::string& error) {
    info = {};
    stream.clear();
    // The build is compared only once the file has parsed, so a damaged file is reported as
    // damaged.
    return read(file, info, stream, error) && sameBuild(file, info, error);
}

// Checks nothing again: info and stream must come from a check() that returned true.
std::unique_ptr<ReplayPlayer> ReplayPlayer::play(Input& input, ReplayInfo info, std::vector<std::uint8_t> stream) {
    return std::unique_ptr<ReplayPlayer>(new ReplayPlayer(input, std::move(info), std::move(stream)));
}

std::unique_ptr<ReplayPlayer> ReplayPlayer::open(const std::string& file, Input& input, ReplayInfo& info,
                                                 std::string& error) {
    std::vector<std::uint8_t> stream;
    info = {};
    if (!read(file, info, stream, error) || !sameBuild(file, info, error)) return nullptr;
    return std::unique_ptr<ReplayPlayer>(new ReplayPlayer(input, info, std::move(stream)));
}

// record_ must keep its bytes between calls, since the next record may be stored as changes to it.
bool ReplayPlayer::decodeNext() {
    if (at_ >= stream_.size()) return false;
    Reader r{stream_.data(), stream_.size(), at_};
    std::uint64_t repeat = 0;
    // The whole stream was checked when the file was opened.
    if (!getRecord(r, repeat, record_)) return false;
    // Fits, because parse refuses repeats above 32 bits.
    repeat_ = static_cast<std::uint32_t>(repeat);
    Reader one{record_.data(), record_.size()};
    decodeFrame(one, dt_, state_);
    at_ = r.at;
    return true;
}

// A run of three frames is decoded once and handed out three times, with dt_ and state_ unchanged
// in between. pending_ tells beginFrame that a frame is ready.
bool ReplayPlayer::next(double& dt) {
    if (repeat_ == 0 && !decodeNext()) return false;
    --repeat_;
    dt = dt_;
    pending_ = true;
    ++played_;
    elapsed_ += dt_;
    return true;
}

void ReplayPlayer::beginFrame() {
    // A frame run without next() keeps the devices' own input.
    if (!pending_) return;
    // Has to come before restoreState, which replaces what the devices gave.
    input_.captureState(viewer_);
    input_.restoreState(state_);
    pending_ = false;
    playing_ = true;
}

void ReplayPlayer::endFrame() {
    if (!playing_) return;
    // The recording holding Right (the throttle) must not swallow the viewer's Right (seek).
    input_.restoreState(viewer_);
    playing_ = false;
}

} // namespace wheelie
