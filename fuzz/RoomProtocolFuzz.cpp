// Race-room packets, as the server reads a client's and a client the server's: every decoder is
// given every packet. A packet a decoder takes is one it wrote: encoding it again must give the
// same bytes, since a decoder refuses anything left over or out of its limits.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "protocol/Room.hpp"

namespace {

namespace rp = net::protocol::room;

[[noreturn]] void fault(const char* what, int op) {
    std::fprintf(stderr, "room protocol: %s (opcode %d)\n", what, op);
    std::abort();
}

bool hasControl(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// What the server does with the names it is sent.
void checkNames(const std::string& name) {
    const std::string clean = rp::cleanName(name);
    if (hasControl(clean) || clean.size() > rp::MaxNameBytes) fault("a cleaned name keeps too much", 0);
    const std::string room = rp::cleanRoomName(name);
    if (hasControl(room) || room.size() > rp::MaxRoomNameBytes) fault("a cleaned room name keeps too much", 0);
}

void names(const rp::Hello& m) { checkNames(m.name); }
void names(const rp::SetName& m) { checkNames(m.name); }
void names(const rp::CreateRoom& m) { checkNames(m.name); }
void names(const rp::JoinRoom& m) { checkNames(m.name); }
template <class T>
void names(const T&) {}

template <class T>
bool tryAs(std::span<const std::uint8_t> in) {
    T m;
    if (!rp::decode(in, m)) return false;
    const rp::Bytes again = rp::encode(m);
    if (again.size() != in.size() || !std::equal(again.begin(), again.end(), in.begin()))
        fault("a decoded packet encodes to other bytes", in[0]);
    names(m);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    // Longer packets are dropped unread by both sides.
    if (size > rp::MaxServerPacketBytes) return 0;
    int took = 0;
    took += tryAs<rp::Hello>(in);
    took += tryAs<rp::SetName>(in);
    took += tryAs<rp::CreateRoom>(in);
    took += tryAs<rp::JoinRoom>(in);
    took += tryAs<rp::SetProperty>(in);
    took += tryAs<rp::StartMatch>(in);
    took += tryAs<rp::SetStartTime>(in);
    took += tryAs<rp::Instantiate>(in);
    took += tryAs<rp::State>(in);
    took += tryAs<rp::Rpc>(in);
    took += tryAs<rp::Finish>(in);
    took += tryAs<rp::Welcome>(in);
    took += tryAs<rp::Refused>(in);
    took += tryAs<rp::RoomList>(in);
    took += tryAs<rp::RoomSnapshot>(in);
    took += tryAs<rp::Spawned>(in);
    took += tryAs<rp::Destroyed>(in);
    took += tryAs<rp::RpcOut>(in);
    took += tryAs<rp::LoadLevel>(in);
    took += tryAs<rp::Result>(in);
    // Each opcode belongs to one message.
    if (took > 1) fault("more than one message takes the packet", rp::opOf(in));
    return 0;
}
