// The byte forms of the set-up records and the session messages, checked by
// hand: each is written through the memory archive and compared with the bytes
// a peer speaks, then read back into an equal value. A received update never
// carries the in-memory has-file flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/game/GNGameSettings.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNSessionMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// "34 00 ff" → bytes; spaces are for the reader.
Bytes Hex(const std::string& text)
{
    // The blanks go before the digits are paired, so a group may break in the middle of a byte:
    // "31415 34b" still gives 31 41 53 4b. An odd digit at the end is dropped without notice, so a
    // literal one digit short shows up only as a failed comparison.
    Bytes bytes;
    std::string digits;
    for (char c : text)
        if (c != ' ')
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes WriteMessage(NetMessage& message, int32_t version = NetArchive::kConnectionVersion)
{
    Bytes bytes;
    GNMemoryOutputNetWriteArchive out(bytes, version);
    // The holder is made from a plain address while the caller's own CPtr still holds the message.
    // Pass only messages that a CPtr already holds, as the calls below do, never one on the stack.
    CPtr<NetMessage> holder(&message);
    out.TransferMessage(holder);
    return bytes;
}

CPtr<NetMessage> ReadMessage(const Bytes& bytes, int32_t version = NetArchive::kConnectionVersion)
{
    GNMemoryInputNetReadArchive in(bytes, version);
    // The pointer starts empty, and the transfer makes the object from the class number in the
    // bytes. The message classes therefore have to be registered before this is called.
    CPtr<NetMessage> message;
    in.TransferMessage(message);
    // Bytes left over would mean that reading takes fewer fields than writing puts out.
    EXPECT_EQ(in.GetRemaining(), 0u);
    return message;
}

// Calls Serialise directly, so the result holds the fields alone, without the class number and
// marker that come before a message.
Bytes WriteRecord(CPodStorable& record)
{
    Bytes bytes;
    GNMemoryOutputNetWriteArchive out(bytes, NetArchive::kConnectionVersion);
    record.Serialise(out);
    return bytes;
}

// These four bytes follow the class number in every message below, ahead of the fields.
const char* const kMarker = "ffcaedfe";

// The bytes are in the notation that Hex reads. The maker returns a bare pointer, which the loop
// puts into a CPtr at once.
struct MessageCase {
    const char* name;
    std::function<NetMessage*()> make;
    std::string bytes;
};

TEST(SessionWire, EveryMessageTravelsAsItsEnvelopeAndFields)
{
    RegisterGNSessionMessageClasses();
    const std::string m = kMarker;
    // Numbers travel with the low byte first, so a user id of 7 is 07000000. A string is its
    // length and then its characters with no terminator: "Ann" is 03000000 416e6e. Fields that a
    // case leaves unset appear with their defaults, such as the feffffff, or -2, between sender
    // and text in the chat message.
    const std::vector<MessageCase> cases = {
        {"hello", [] { auto* h = new GNClientHelloMessage; h->playerName = "Ann"; return h; },
         "0a000000" + m + "31415 34b" + "eb000104" + "eb000104" + "03000000 416e6e"},
        {"accepted", [] { auto* a = new GNClientAcceptedMessage; a->userId = 7; return a; }, "0b000000" + m + "07000000"},
        {"rejected", [] { auto* r = new GNClientRejectedMessage; r->reason = "No"; return r; },
         "0c000000" + m + "02000000 4e6f"},
        {"user update", [] { auto* u = new GNUserUpdateMessage; u->userId = 2; u->state = 1; u->name = "B"; return u; },
         "0d000000" + m + "02000000 01 01000000 42"},
        {"chat", [] { auto* c = new GNChatMessage; c->senderId = 1; c->text = "hi"; return c; },
         "19000000" + m + "01000000 feffffff 02000000 6869"},
        {"ack", [] { auto* a = new GNScenarioAckMessage; a->selectionNumber = 5; a->hasFile = true; return a; },
         "1f000000" + m + "05000000 01"},
        {"update player",
         [] {
             // The flag is set here, yet the expected bytes hold five four-byte numbers and
             // nothing for it. In the ack message above, the field of the same name does travel,
             // as the last byte 01.
             auto* u = new GNUpdatePlayerMessage;
             u->selectionNumber = 3, u->userId = 1, u->staffSupport = 1, u->hasFile = true;
             return u;
         },
         "20000000" + m + "03000000 01000000 ffffffff 01000000 02000000"},
        {"lock", [] { return new GNGameSetupLockMessage; }, "21000000" + m + "01"},
        {"download or die", [] { return new GNDownloadOrDieMessage; }, "22000000" + m},
        {"start", [] { auto* s = new GNStartGameMessage; s->startStamp = 0x0ABCDEF1; return s; },
         "23000000" + m + "f1debc0a"},
        {"tweak",
         [] {
             // One side is written as a count of 1, the choice in four bytes and the schedule in
             // one. The weather byte follows, and then the delay in fixed point: 0.5 is 00080000,
             // which is 2048, or 0.5 times 4096.
             auto* t = new GNTweakScenarioMessage;
             t->options.sides = {GNSideOptions{}};
             t->options.sides[0].reinforcementChoice = 1, t->options.sides[0].supplySchedule = 2;
             t->options.weather = 0, t->options.ordersDelay = CPodFloat(0.5);
             return t;
         },
         "24000000" + m + "01000000 01000000 02 00 00080000"},
        {"change command", [] { auto* c = new GNChangeCommandMessage; c->selectionNumber = 4; return c; },
         "25000000" + m + "04000000 00000000"},
        {"step", [] { return new GNStepNextMinuteMessage; }, "32000000" + m},
        {"starting minute",
         [] {
             // A negative seed travels in two's complement, so -3 is fdffffff. The clock value 600
             // is 0x258 and becomes 58020000.
             auto* s = new GNStartingNextMinuteMessage;
             s->signature.seed = -3, s->signature.objectCount = 10, s->signature.eventCount = 2;
             s->clock = ZRDateTime(600);
             return s;
         },
         "33000000" + m + "fdffffff 0a000000 02000000 58020000"},
        {"speed", [] { auto* s = new GNChangeGameSpeedMessage; s->userId = 1; s->speed = 4; return s; },
         "34000000" + m + "01000000 04"},
        {"password", [] { auto* p = new GNNewPasswordMessage; p->password = "x"; return p; },
         "35000000" + m + "01ffffff ffffffff 01000000 78"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPtr<NetMessage> message(c.make());
        const Bytes written = WriteMessage(*message);
        EXPECT_EQ(written, Hex(c.bytes));
        CPtr<NetMessage> read = ReadMessage(written);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetClassId(), message->GetClassId());
        // Writing the received message again compares all of its transferred fields at once, so
        // the messages need no comparison of their own.
        EXPECT_EQ(WriteMessage(*read), written);
        // Compares addresses: both messages must share one class object, not just an equal number.
        EXPECT_EQ(&read->GetNetClass(), &message->GetNetClass());
        EXPECT_EQ(read->GetNetClass().GetParentId(), 1);
    }
}

// Has-file lives in memory: a copy keeps it, a received message never has it.
// The scenario-details message is its file identity, flag, number and the two
// records, with nothing between them.
TEST(SessionWire, HasFileIsLostOnTheWireAndDetailsAreTheirRecordsInOrder)
{
    // Each test that reads messages registers the classes itself, so it also works when run alone.
    RegisterGNSessionMessageClasses();
    CPtr<GNUpdatePlayerMessage> update(new GNUpdatePlayerMessage);
    update->commandId = 12, update->playerOption = 1, update->hasFile = true;
    CPtr<GNUpdatePlayerMessage> copy(new GNUpdatePlayerMessage(*update));
    EXPECT_TRUE(copy->hasFile);
    CPtr<NetMessage> read = ReadMessage(WriteMessage(*update));
    auto* received = dynamic_cast<GNUpdatePlayerMessage*>(read.Get());
    ASSERT_NE(received, nullptr);
    EXPECT_FALSE(received->hasFile);
    EXPECT_EQ(received->commandId, 12);
    EXPECT_EQ(received->playerOption, 1u);

    CPtr<GNScenarioDetailsMessage> details(new GNScenarioDetailsMessage);
    details->fileSpec.name = "Valmoro.hbs";
    details->savedGame = true;
    details->selectionNumber = 9;
    details->details.title = "T";
    details->options.weather = 2;
    Bytes expected = Hex("1e000000" + std::string(kMarker));
    // The flag and number between the file identity and the details are 01 for the saved game and
    // 09000000 for selection 9. The records are written by their own Serialise, so this test fixes
    // their order, while the next one checks the bytes of the details and options.
    for (const Bytes& part : {WriteRecord(details->fileSpec), Hex("01 09000000"), WriteRecord(details->details),
                              WriteRecord(details->options)})
        expected.insert(expected.end(), part.begin(), part.end());
    const Bytes written = WriteMessage(*details);
    EXPECT_EQ(written, expected);
    // Reusing the pointer lets go of the update message, so the received pointer from above must
    // not be used past this line.
    read = ReadMessage(written);
    auto* back = dynamic_cast<GNScenarioDetailsMessage*>(read.Get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fileSpec.name, "Valmoro.hbs");
    EXPECT_TRUE(back->savedGame);
    EXPECT_EQ(back->details.title, "T");
    EXPECT_EQ(back->options.weather, 2);
}

// Writes the record, compares it with the bytes, reads them into a fresh
// record and writes that again.
template <class T>
void CheckRecord(const char* name, const std::function<void(T&)>& fill, const std::string& bytes)
{
    // T has to be named at each call, because a lambda gives the compiler nothing to deduce it
    // from. An empty fill checks the defaults of a fresh record.
    SCOPED_TRACE(name);
    T record;
    fill(record);
    const Bytes written = WriteRecord(record);
    EXPECT_EQ(written, Hex(bytes));
    T back;
    GNMemoryInputNetReadArchive in(written, NetArchive::kConnectionVersion);
    back.Serialise(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    // Comparing bytes again stands in for comparing fields, so a field that Serialise leaves out
    // goes unnoticed here.
    EXPECT_EQ(WriteRecord(back), written);
}

// Each record writes its fields in order with no class number or version: a
// flag or small number as one byte, a vector as its count and elements.
TEST(SessionWire, EveryRecordWritesItsFieldsInOrder)
{
    // This record has no fields on the wire, so its expected form is empty.
    CheckRecord<GNPlayerPreferences>("player preferences", [](auto&) {}, "");
    // A fresh player is called "Human", five characters, followed by ffffffff and two single
    // bytes.
    CheckRecord<GNPlayerSettings>("player settings", [](auto&) {}, "05000000 48756d616e ffffffff 02 00");
    CheckRecord<GNSideOptions>(
        "side options", [](auto& s) { s.reinforcementChoice = 3, s.supplySchedule = 1; }, "03000000 01");
    CheckRecord<GNScenarioOptions>("scenario options", [](auto&) {}, "00000000 03 00000000");
    CheckRecord<GNCommandDescription>(
        "command description", [](auto& c) { c.name = "HQ", c.commandId = 9, c.selectable = true, c.depth = 1; },
        "02000000 4851 09000000 000000000000 000000000000 01 01000000");
    CheckRecord<GNSideDescription>(
        "side description", [](auto& s) { s.name = "A", s.reinforcementTexts = {"Standard"}; },
        "01000000 41 01000000 08000000 5374616e64617264 00000000");
    // The duration of 90 is 0x5a and takes four bytes.
    CheckRecord<GNScenarioDetails>(
        "scenario details", [](auto& d) { d.title = "T", d.duration = ZRDuration(90); },
        "01000000 54 00000000 5a000000 00000000");
    // The nine bytes 00000000 03 00000000 are those of the default scenario options above, and the
    // last fifteen are those of a default player after a count of 1. A change to either record's
    // form therefore has to be made here as well.
    CheckRecord<GNGameSettings>(
        "game settings", [](auto& g) { g.savedGame = true, g.randomSeed = 7, g.players = {GNPlayerSettings{}}; },
        "00 01 00000000 03 00000000 07000000 01000000 05000000 48756d616e ffffffff 02 00");
}

// A count that the remaining bytes cannot hold is refused before anything is
// made, and a message cut short throws rather than reading past its end.
TEST(SessionWire, ShortOrOversizedInputIsRefused)
{
    RegisterGNSessionMessageClasses();
    GNScenarioDetails details;
    // These are the bytes of the scenario details above, except that the last count is 0x7fffffff,
    // over two thousand million elements, with no bytes behind it.
    const Bytes huge = Hex("01000000 54 00000000 5a000000 ffffff7f");
    GNMemoryInputNetReadArchive in(huge, NetArchive::kConnectionVersion);
    EXPECT_THROW(details.Serialise(in), CPodBadDataException);

    CPtr<GNChatMessage> chat(new GNChatMessage);
    chat->text = "hello";
    Bytes cut = WriteMessage(*chat);
    // The text is the last field, so its length still says five while only four characters remain.
    // The exception comes out of the transfer itself, before ReadMessage gets to its check for
    // leftover bytes.
    cut.pop_back();
    EXPECT_THROW(ReadMessage(cut), CPodBadDataException);
}

} // namespace
