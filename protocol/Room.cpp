/*
 * Turns room messages into bytes and back, and holds the small rules for names, race times and
 * ranking that go with them. A message is one op byte followed by its fields in a fixed order,
 * without names or padding. Each message has a single `fields` template, run with a Writer to
 * encode and a Reader to decode, so both directions share one order. encodeAs and decodeAs add and
 * check the op byte, and the macro makes the public overloads from them. Changing the order, type
 * or number of fields changes the wire format for both sides.
 */
#include "protocol/Room.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace net::protocol::room {

namespace {

// Appends values to `out`. The overloads match those of Reader one for one, which is what lets a
// `fields` template take either.
struct Writer {
    Bytes out;
    void u8(std::uint8_t v) { out.push_back(v); }
    void raw(const void* p, std::size_t n) {
        auto b = static_cast<const std::uint8_t*>(p);
        // Byte by byte: GCC 12 at -O3 takes an insert() of a few bytes into the growing vector
        // for a write past its end, and the messages are a few dozen bytes.
        for (std::size_t i = 0; i < n; ++i) out.push_back(b[i]);
    }
    template <class T>
    void num(T v) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        raw(b, sizeof(T)); // the machines we build for are little-endian
    }
    void operator()(std::uint8_t v) { u8(v); }
    void operator()(std::int32_t v) { num(v); }
    void operator()(std::int64_t v) { num(v); }
    void operator()(float v) { num(v); }
    // A 16-bit byte count goes first, then the bytes without a terminator. Text over `max` is cut
    // by bytes, not refused, and `max` has to stay below 65536 for the count to hold it.
    void operator()(const std::string& s, std::size_t max) {
        std::size_t n = s.size() < max ? s.size() : max;
        num(static_cast<std::uint16_t>(n));
        raw(s.data(), n);
    }
    void operator()(const Vec3& v) { num(v.x), num(v.y), num(v.z); }
    void operator()(const Quat& q) { num(q.x), num(q.y), num(q.z), num(q.w); }
};

// Takes values from `in` at position `at`. The first failure clears `ok` for good, and later
// numbers then read as zero, so a `fields` template can run to its end and the result be tested
// once.
struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t at = 0;
    bool ok = true;
    template <class T>
    void num(T& v) {
        // `at` never passes the end of `in`, so the subtraction cannot wrap round.
        if (!ok || in.size() - at < sizeof(T)) {
            ok = false;
            v = T{};
            return;
        }
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
    }
    void operator()(std::uint8_t& v) { num(v); }
    void operator()(std::int32_t& v) { num(v); }
    void operator()(std::int64_t& v) { num(v); }
    void operator()(float& v) {
        num(v);
        // NaN and infinity refuse the whole message, which keeps them out of positions, rotations
        // and velocities.
        if (!std::isfinite(v)) ok = false;
    }
    void operator()(std::string& s, std::size_t max) {
        std::uint16_t n = 0;
        num(n);
        // Unlike the Writer, which cuts, the Reader refuses a string over `max`. The count is also
        // held against the bytes left before any are copied.
        if (!ok || n > max || in.size() - at < n) {
            ok = false;
            return;
        }
        s.assign(reinterpret_cast<const char*>(in.data() + at), n);
        at += n;
    }
    void operator()(Vec3& v) { (*this)(v.x), (*this)(v.y), (*this)(v.z); }
    void operator()(Quat& q) { (*this)(q.x), (*this)(q.y), (*this)(q.z), (*this)(q.w); }
};

// A list: its count first, refused above `max`.
template <class IO, class T, class F>
void list(IO& io, std::vector<T>& v, std::size_t max, F each) {
    // When writing this is the real count; when reading it is overwritten by the one in the
    // message.
    std::int32_t n = static_cast<std::int32_t>(v.size());
    io(n);
    if constexpr (std::is_same_v<IO, Reader>) {
        // Tested before the resize, so a huge or negative count in a message allocates nothing.
        // Only reading applies `max`; a longer list is written in full and then refused by the
        // other side.
        if (!io.ok || n < 0 || static_cast<std::size_t>(n) > max) {
            io.ok = false;
            return;
        }
        v.resize(static_cast<std::size_t>(n));
    }
    for (auto& e : v) {
        each(io, e);
        // Stops at the first bad element instead of walking through the rest of the announced
        // count.
        if constexpr (std::is_same_v<IO, Reader>)
            if (!io.ok) return;
    }
}

// From here on the order of the io calls is the wire layout, and the limits are those the Reader
// enforces. Both sides must use the same ones.
template <class IO>
void fields(IO& io, Hello& m) {
    io(m.version), io(m.name, MaxNameBytes), io(m.account), io(m.secret, MaxSecretBytes), io(m.resume);
}
template <class IO>
void fields(IO& io, SetName& m) {
    io(m.name, MaxNameBytes);
}
template <class IO>
void fields(IO& io, CreateRoom& m) {
    io(m.name, MaxRoomNameBytes), io(m.maxPlayers);
}
template <class IO>
void fields(IO& io, JoinRoom& m) {
    io(m.name, MaxRoomNameBytes);
}
template <class IO>
void fields(IO& io, SetProperty& m) {
    io(m.player), io(m.key, MaxKeyBytes), io(m.value);
}
template <class IO>
void fields(IO& io, StartMatch& m) {
    io(m.scene);
}
template <class IO>
void fields(IO& io, SetStartTime& m) {
    io(m.delayMs);
}
template <class IO>
void fields(IO& io, Instantiate& m) {
    io(m.asset, MaxAssetBytes), io(m.position), io(m.rotation), io(m.key);
}
template <class IO>
void fields(IO& io, State& m) {
    io(m.view), io(m.clientMs), io(m.position), io(m.rotation), io(m.velocity);
}
template <class IO>
void fields(IO& io, Rpc& m) {
    io(m.view), io(m.name, MaxRpcNameBytes), io(m.arg);
}
template <class IO>
void fields(IO& io, Finish& m) {
    io(m.timeMs);
}
template <class IO>
void fields(IO& io, Welcome& m) {
    io(m.player), io(m.resume), io(m.resumedRoom);
}
template <class IO>
void fields(IO& io, Refused& m) {
    // The enum travels as one byte through a local, since neither Writer nor Reader takes a
    // Refusal. A number without a name is accepted when reading, and refusalText has a general
    // answer for it.
    std::uint8_t c = static_cast<std::uint8_t>(m.code);
    io(c);
    m.code = static_cast<Refusal>(c);
    io(m.text, 256);
}
template <class IO>
void fields(IO& io, RoomList& m) {
    list(io, m.rooms, MaxRoomsListed,
         [](IO& io, RoomEntry& e) { io(e.name, MaxRoomNameBytes), io(e.players), io(e.maxPlayers); });
}
template <class IO>
void fields(IO& io, RoomSnapshot& m) {
    io(m.revision), io(m.name, MaxRoomNameBytes), io(m.maxPlayers), io(m.master), io(m.scene), io(m.countdownSet),
        io(m.countdownOver), io(m.started);
    // Lists nest here: each player carries a counted list of properties, so entries differ in
    // length and can only be read in order.
    list(io, m.players, MaxPlayers * 4, [](IO& io, PlayerEntry& p) {
        io(p.id), io(p.name, MaxNameBytes), io(p.score), io(p.present);
        list(io, p.properties, MaxPropertiesPerPlayer,
             [](IO& io, Property& q) { io(q.key, MaxKeyBytes), io(q.value); });
    });
}
template <class IO>
void fields(IO& io, Spawned& m) {
    io(m.view), io(m.owner), io(m.asset, MaxAssetBytes), io(m.position), io(m.rotation), io(m.key);
}
template <class IO>
void fields(IO& io, Destroyed& m) {
    list(io, m.views, MaxObjectsPerPlayer * MaxPlayers * 4, [](IO& io, std::int32_t& v) { io(v); });
}
template <class IO>
void fields(IO& io, RpcOut& m) {
    io(m.view), io(m.from), io(m.name, MaxRpcNameBytes), io(m.arg);
}
template <class IO>
void fields(IO& io, LoadLevel& m) {
    io(m.scene);
}
template <class IO>
void fields(IO& io, Result& m) {
    io(m.points), io(m.rating), io(m.place);
}

// For example, a Destroyed holding the single view 7 becomes nine bytes: the op, 01 00 00 00 for
// the count and 07 00 00 00 for the view.
template <class T>
Bytes encodeAs(Op op, const T& m) {
    Writer w;
    w.u8(static_cast<std::uint8_t>(op));
    fields(w, const_cast<T&>(m)); // the writer only reads
    return std::move(w.out);
}
template <class T>
bool decodeAs(Op op, std::span<const std::uint8_t> data, T& m) {
    // This test also makes sure the Reader can start at position 1.
    if (data.empty() || data[0] != static_cast<std::uint8_t>(op)) return false;
    Reader r{data, 1};
    fields(r, m);
    // Bytes left over refuse the message just as missing ones do. After false, `m` may be partly
    // filled and should be dropped.
    return r.ok && r.at == data.size();
}

// The parameter is unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars they would be
// negative and count as controls.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

std::string withoutControls(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (!isControl(static_cast<unsigned char>(c))) out += c;
    return out;
}

} // namespace

// T names both the message struct and its Op value, so the two must be spelt alike. A new message
// needs the struct, the Op value, a `fields` template above and a line below.
#define WHEELIE_ROOM_CODEC(T)                               \
    Bytes encode(const T& m) { return encodeAs(Op::T, m); } \
    bool decode(std::span<const std::uint8_t> data, T& m) { return decodeAs(Op::T, data, m); }
WHEELIE_ROOM_CODEC(Hello)
WHEELIE_ROOM_CODEC(SetName)
WHEELIE_ROOM_CODEC(CreateRoom)
WHEELIE_ROOM_CODEC(JoinRoom)
WHEELIE_ROOM_CODEC(SetProperty)
WHEELIE_ROOM_CODEC(StartMatch)
WHEELIE_ROOM_CODEC(SetStartTime)
WHEELIE_ROOM_CODEC(Instantiate)
WHEELIE_ROOM_CODEC(State)
WHEELIE_ROOM_CODEC(Rpc)
WHEELIE_ROOM_CODEC(Finish)
WHEELIE_ROOM_CODEC(Welcome)
WHEELIE_ROOM_CODEC(Refused)
WHEELIE_ROOM_CODEC(RoomList)
WHEELIE_ROOM_CODEC(RoomSnapshot)
WHEELIE_ROOM_CODEC(Spawned)
WHEELIE_ROOM_CODEC(Destroyed)
WHEELIE_ROOM_CODEC(RpcOut)
WHEELIE_ROOM_CODEC(LoadLevel)
WHEELIE_ROOM_CODEC(Result)
#undef WHEELIE_ROOM_CODEC

Bytes encodeEmpty(Op op) { return Bytes{static_cast<std::uint8_t>(op)}; }

// Looks at the first byte only, to choose which decode to call; 0 stands for an empty message.
std::uint8_t opOf(std::span<const std::uint8_t> data) { return data.empty() ? 0 : data[0]; }

std::string_view refusalText(Refusal r) {
    switch (r) {
    case Refusal::BadVersion: return "The game and the server are different versions.";
    case Refusal::RoomFull: return "The room is full.";
    case Refusal::NoRoom: return "There is no such room.";
    case Refusal::RoomExists: return "A room with that name exists.";
    case Refusal::NotInRoom: return "Not in a room.";
    case Refusal::NotMaster: return "Only the room's master can do that.";
    case Refusal::NotOwner: return "That belongs to another player.";
    case Refusal::BadValue: return "The server could not use that value.";
    case Refusal::TimeRejected: return "The race time does not fit the server's clock.";
    case Refusal::TooMany: return "Too many objects or properties.";
    }
    // Reached for a code outside the named ones, which a decoded Refused can carry.
    return "Refused.";
}

// Cuts at whichever limit comes first, without splitting a character: "a" followed by a two-byte
// letter, with `bytes` at 2, gives just "a".
std::string cutUtf8(std::string_view s, std::size_t chars, std::size_t bytes) {
    std::size_t at = 0, count = 0;
    while (at < s.size() && count < chars) {
        unsigned char c = static_cast<unsigned char>(s[at]);
        // The length is read from the high bits of the first byte alone. A byte that starts no
        // sequence counts as one character, so the loop always moves on.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (at + len > s.size() || at + len > bytes) break;
        at += len;
        ++count;
    }
    return std::string(s.substr(0, at));
}

// Splits at the first bracket and limits the two halves separately, so a long text in brackets
// cannot push out the name. "Bob(hi" and "Bob(hi)" both give "Bob(hi)".
std::string cleanName(std::string_view raw) {
    std::string s = withoutControls(raw);
    std::size_t open = s.find('(');
    if (open == std::string::npos) return cutUtf8(s, MaxBaseNameBytes, MaxBaseNameBytes);
    std::string base = cutUtf8(std::string_view(s).substr(0, open), MaxBaseNameBytes, MaxBaseNameBytes);
    std::string_view rest = std::string_view(s).substr(open + 1);
    if (!rest.empty() && rest.back() == ')') rest.remove_suffix(1);
    // Four bytes is the most a UTF-8 character takes, so here the character limit decides.
    return base + "(" + cutUtf8(rest, MaxChatChars, MaxChatChars * 4) + ")";
}

std::string cleanRoomName(std::string_view name) {
    return cutUtf8(withoutControls(name), MaxRoomNameBytes, MaxRoomNameBytes);
}

std::string raceTimeText(std::int32_t score) {
    // Widened before the sign is dropped, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    std::int64_t v = score < 0 ? -static_cast<std::int64_t>(score) : score;
    std::string digits = std::to_string(v);
    // Pads to three decimals: 5 gives "0,005", while 61234 takes the line below and gives
    // "61,234".
    if (digits.size() <= 3) return "0," + std::string(3 - digits.size(), '0') + digits;
    return digits.substr(0, digits.size() - 3) + "," + digits.substr(digits.size() - 3);
}

// A higher slot value wins and a tie beats nobody. With slots 900, 700, 900, 0 and `own` 0,
// `beaten` is 2 and the points are 20. An `own` outside 0 to 3 gives a default Ranking.
Ranking rank(const std::int32_t (&slots)[4], int own, int started) {
    Ranking r;
    if (own < 0 || own > 3) return r;
    for (int i = 0; i < 4; ++i)
        if (i != own && slots[own] > slots[i]) ++r.beaten;
    // With too few riders `beaten` is still reported, but `won` and `points` keep their defaults.
    if (started < MinRatedRiders) return r;
    r.won = r.beaten == 3;
    r.points = r.beaten == 3 ? 50 : r.beaten == 2 ? 20 : 0;
    return r;
}

bool tracing() {
    // Read once, at the first call, so later changes to the environment have no effect. Being set
    // is enough, whatever the value.
    static const bool on = std::getenv("WHEELIE_NET_DEBUG") != nullptr;
    return on;
}

void trace(std::string_view who, const std::string& what) {
    if (!tracing()) return;
    using namespace std::chrono;
    // Keeps six digits of milliseconds, so the stamp starts again at zero about every 17 minutes
    // and serves only to compare nearby lines.
    long long ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() % 1'000'000;
    // `who` need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "[net %06lld %.*s] %s\n", ms, static_cast<int>(who.size()), who.data(), what.c_str());
}

} // namespace net::protocol::room
