// Writes the fuzz targets' seed files with the project's own writers:
//   fuzz-make-corpus <corpus folder>
// Each target's seeds go to <folder>/<target>/seed-*. Regression inputs found by
// fuzzing live beside them and are not touched.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/orders/GamePlan.h"
#include "app/shell/GamePreferences.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "app/testing/TestDataFile.h"
#include "app/orders/GameTask.h"
#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "app/documents/GameEventThread.h"
#include "support/GameOpening.h"
#include "editors/estab/EstabContext.h"
#include "support/EstabFixture.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "display/map/MapDiskCache.h"
#include "display/media/BetterBitmap.h"
#include "display/media/ByteBuffer.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodJournal.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapObj.h"
#include "ksui/frame/KSSavedWindowParams.h"
#include "platform/Profile.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/wave.h"
#include "platform/xml.h"
#include "platform/zip.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/FPRouteOutput.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDump.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/model/ScenScenario.h"
#include "editors/scenario/ScenarioSource.h"
#include "editors/scenario/ForceDataText.h"
#include "editors/scenario/ForceListXml.h"
#include "scenario/units/ScenRealForce.h"
#include "editors/scenario/Win32PlotwrightDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "session/game/GNMemoryNetArchive.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenResupplyRequestEvent.h"
#include "simulation/ScenSupplyArrivalEvent.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"
#include "scenario/units/UnitActionHistory.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTask.h"
#include "simulation/ScenReinforcement.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The corpus folder from the command line. main sets it before the first seed is written; Put
// builds the target folders below it, and TestingSeeds keeps its temporary file there.
std::string g_root;

// Put("zip", "writer", ...) ends up as <folder>/zip/seed-writer. The name alone tells two seeds of
// a target apart, so names must differ unless a later seed is meant to replace an earlier one.
void Put(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const std::string folder = g_root + "/" + target;
    // mkdir makes one level, so the corpus folder itself must exist already. Its result is not
    // looked at, since a target's second seed finds the folder there.
    mkdir(folder.c_str(), 0777);
    // Opening for output empties a file of that name. The archive seeds build on this: a filled
    // record written later replaces the blank one of the same class.
    std::ofstream out(folder + "/seed-" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The length comes from the string object and not from a terminator, so texts with zero bytes
// inside, such as the command lines, are written whole.
void Put(const std::string& target, const std::string& name, const std::string& text)
{
    Put(target, name, Bytes(text.begin(), text.end()));
}

// A file that cannot be opened gives an empty vector, not an error. Callers that cut pieces from
// the result therefore test its size first.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Low byte first, whatever the machine: 0x1234 is appended as 34 12 00 00.
void AppendWord(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Puts a value in the plain fields and lists, so that their stored form is not a row of empty
// ones. The links direct, children and byKey stay unset; WriteDatabase joins two such records
// itself.
CPtr<FuzzRecord> MakeRecord(int32_t value)
{
    CPtr<FuzzRecord> r = new FuzzRecord;
    r->value = value;
    r->name = "Record " + std::to_string(value);
    // The raw form, set without conversion: a value of 7 gives 7 * 4096 + 2048 = 30720.
    r->real.SetRaw(value * 4096 + 2048);
    r->box = ZRRect<int32_t>(1, 2, 30, 40);
    r->numbers = {1, -2, 3};
    r->names.push_back("north");
    r->names.push_back("south");
    r->points.push_back(ZRPoint<int32_t>(5, 6));
    r->queue.Push(9);
    r->queue.Push(4);
    return r;
}

CPtr<ZRImage> MakeImage()
{
    CPtr<ZRImage> image = new ZRImage;
    image->SetSize(3, 2);
    // Eight words for six pixels: the zero after each three fills a row of six bytes up to eight,
    // a multiple of four.
    const uint16_t words[8] = {0x7C00, 0x03E0, 0x001F, 0, 0x7FFF, 0x1234, 0x4321, 0};
    image->SetPixels(words);
    return image;
}

// Builds a T from the arguments, adds it to the database and then hangs it under the parent. The
// raw pointer that comes back is for filling the object in or for use as the next parent, as
// WriteMap does from vegetation to woods to wood.
template <class T, class... Args>
T* AddChild(CPodDatabase& db, MapContainer& parent, Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    db.Add(object);
    parent.AddChild(object);
    return object;
}

Bytes WriteMap(const std::string& path)
{
    // Removes what an earlier call left at this path, so the seed holds this map and nothing
    // older.
    std::remove(path.c_str());
    CPodDatabase database;
    if (!database.Create(path.c_str(), 163, 256))
        return {};
    // The map goes into the database before its layers, and each layer before its own children, so
    // a parent is always there when AddChild attaches something to it.
    Map* map = new Map("Valley");
    database.Add(map);
    auto* vegetation = AddChild<MapLayer>(database, *map, 11, "Vegetation");
    auto* woods = AddChild<MapAreaLayer>(database, *vegetation, 13, "Woods");
    auto* wood = AddChild<MapArea>(database, *woods);
    for (auto [x, y] : {std::pair{10, 10}, {200, 15}, {180, 300}})
        wood->AppendPoint(ZRPoint<int32_t>(x, y), false);
    auto* roads = AddChild<MapLineLayer>(database, *map, 40, "Roads");
    auto* road = AddChild<MapLine>(database, *roads);
    road->AppendPoint(ZRPoint<int32_t>(0, 50), false);
    road->AppendPoint(ZRPoint<int32_t>(400, 60), true);
    road->SetEmbankmentHeight(2);
    AddChild<MapAltitudeLayer>(database, *map, 60, "Hills");
    // Save and Close come before ReadAll, which opens the file a second time by its path and must
    // find it complete.
    database.Save();
    database.Close();
    return ReadAll(path);
}

// ---- archive: version byte, op count, ops, then the stored bytes of the values

// The seed that reads one record of the class the object is of, as stored.
void ArchiveRecordSeed(CPodPersistent& object)
{
    // The seed names its class by position in this list and not by class number. A change in the
    // list's order therefore gives stored archive seeds another class, until they are written
    // anew.
    const std::vector<int32_t>& classes = fuzz::ConcreteClasses();
    const auto at = std::find(classes.begin(), classes.end(), object.GetClassNumber());
    if (at == classes.end())
        return;
    // The position is split over two bytes. For k = 37, k % 32 is 5: its half, 2, goes to the high
    // four bits and its odd bit to the low ones, 2 * 16 + 14 + 1 = 47, and the next byte holds 37
    // / 32 = 1. The largest remainder, 31, gives 255 and still fits a byte.
    const size_t k = static_cast<size_t>(at - classes.begin());
    const uint8_t op = static_cast<uint8_t>((k % 32 / 2) * 16 + 14 + k % 2);
    Bytes stored;
    GNMemoryOutputNetWriteArchive archive(stored, 163);
    archive.TransferObject(object);
    // The version byte 3, two bytes of operations, then those two: the operation and the upper
    // part of the position. The stored record must follow directly.
    Bytes seed = {3, 2, op, static_cast<uint8_t>(k / 32)};
    seed.insert(seed.end(), stored.begin(), stored.end());
    // Named after the class, so there is one file per class and the last record written for it
    // stays.
    Put("archive", CPodClassRegistry::Get().GetName(classes[k]), seed);
}

// The first loaded object of each concrete class in the database (pictures
// come from MakeImage, which is small).
void ArchiveRecordSeeds(CPodDatabase& database)
{
    // Class numbers already given a seed in this call. It starts empty each time, so a later
    // database can replace the seeds of an earlier one.
    std::set<int32_t> done;
    for (CPodEntryIterator it(database); !it.AtEnd(); it.Next()) {
        CPodPersistent* object = it.GetEntry().object.Get();
        // The order of the tests matters. The class number is inserted last, after the tests for
        // null and for pictures, so an entry without a loaded object does not use up its class and
        // a later object can still supply the seed.
        if (object && !dynamic_cast<ZRImage*>(object) && done.insert(it.GetClassNumber()).second)
            ArchiveRecordSeed(*object);
    }
}

// Needs RegisterModelClasses to have run, since it walks the registered classes and creates
// objects by their numbers. Blank records come first and filled ones after them, because a later
// seed of a class overwrites the earlier.
void ArchiveSeeds()
{
    // A new record of every class, then those the small establishment fills
    // over them (the demo game does the same for the scenario model's).
    for (int32_t number : fuzz::ConcreteClasses()) {
        CPtr<CPodPersistent> object = CPodClassRegistry::Get().Create(number);
        // The two classes that have a maker of their own are swapped for a filled object. The
        // temporary CPtr lives to the end of the statement, so object has taken the pointer before
        // the temporary lets go of it.
        if (dynamic_cast<FuzzRecord*>(object.Get()))
            object = MakeRecord(7).Get();
        if (dynamic_cast<ZRImage*>(object.Get()))
            object = MakeImage().Get();
        if (object)
            ArchiveRecordSeed(*object);
    }
    // The small establishment is built in memory and never given a file; the walk needs nothing
    // but its loaded objects.
    CPodDatabase estab;
    estabfixture::BuildSmallEstab(estab);
    ArchiveRecordSeeds(estab);
    // one value of each kind, in operation order
    Bytes stored;
    {
        // The order of these transfers is the order in which the operations 0 to 13 read the
        // values back. A value added or moved here shifts the bytes of whatever follows it.
        GNMemoryOutputNetWriteArchive a(stored, 163);
        bool b = true; char c = 'x'; int16_t s = -3; uint16_t us = 7; int32_t i = -100000; uint32_t u = 100000;
        int64_t l = -5; CPodFloat f; f.SetRaw(12345); std::string text = "Hello"; int32_t e = 3;
        a.Transfer(b); a.Transfer(c); a.Transfer(s); a.Transfer(us); a.Transfer(i); a.Transfer(u);
        a.Transfer64(l); a.Transfer(f); a.Transfer(text); a.TransferAsByte(e);
        int32_t count = 2; a.TransferCount(count, 1);
        CPodPersistent* p = nullptr; a.TransferPointer(p);
        ZRRect<int32_t> r(1, 2, 3, 4); ZRSize<CPodFloat> sz; ZRPolarCoord<int32_t> pc; ZRPolarCoord<CPodFloat> pf;
        a.TransferObject(r); a.TransferObject(sz); a.TransferObject(pc); a.TransferObject(pf);
        ZRColor col; ZRDuration d; ZRDateTime t; GridLoc g(3, 4);
        a.TransferObject(col); a.TransferObject(d); a.TransferObject(t); a.TransferObject(g);
    }
    // The 14 is the number of operation bytes and must equal the loop's limit. Operations 0 to 13
    // stay clear of 14 and 15, the low four bits that ArchiveRecordSeed uses for whole records.
    Bytes seed = {3, 14};
    for (uint8_t op = 0; op < 14; ++op)
        seed.push_back(op);
    seed.insert(seed.end(), stored.begin(), stored.end());
    Put("archive", "values", seed);
    // Sets the top bit of the version byte, 3 becoming 131, and leaves the other bytes alone, so
    // both seeds carry the same operations and values.
    seed[0] = 128 + 3;
    Put("archive", "values-stream", seed);
}

// ---- scenario-side: a version index byte, then a side as the program stores it
void ScenarioSideSeeds()
{
    RegisterScenarioClasses();
    CPtr<ScenSide> side = new ScenSide;
    side->SetBriefing("Hold the crossings");
    side->SetInitialOrdersDelayFactor(CPodFloat(0.5));
    side->SetInitialOrdersDelayPeriod(ZRDuration(90));
    side->SetDefaultDebriefing();
    side->GetAirAvailability().resize(2);
    side->GetPlayerAirStrikes().push_back(ZRDateTime(600));
    side->GetDailySupplyDump().SetFuel(40);
    Map map("Seed");
    // The control grid takes its size from the map, so the map is sized first, then the grid, and
    // a cell is marked last.
    map.SetSize(ZRSize<int32_t>(3500, 2100));
    side->ResizeControlGrid(map);
    side->SetCellControl(1, 1, ScenSide::kEnemyTerritory);
    // The version index of each layout: 63, 64, 65, 83, 84, 96, 100, 122, 124, 158, 163.
    const std::pair<uint8_t, int32_t> versions[] = {{0, 63},  {1, 64},  {2, 65},  {4, 83},   {5, 84},  {7, 96},
                                                    {9, 100}, {12, 122}, {14, 124}, {16, 158}, {18, 163}};
    // One side is stored eleven times. The index must be the position of that version in the
    // reading target's table; with a wrong pair the bytes would be read under another layout than
    // they were written in.
    for (const auto& [index, version] : versions) {
        Bytes stored;
        GNMemoryOutputNetWriteArchive archive(stored, version);
        archive.TransferObject(*side);
        Bytes seed = {index};
        seed.insert(seed.end(), stored.begin(), stored.end());
        Put("scenario-side", std::to_string(version), seed);
    }
}

// ---- Pod files: a database written by CPodDatabase, and an old-format pair
Bytes WriteDatabase(const std::string& path, int nodeDataSize)
{
    std::remove(path.c_str());
    CPodDatabase database;
    if (!database.Create(path.c_str(), 163, nodeDataSize))
        return {};
    // The two records refer to each other: a reaches b directly and as a child, b reaches a by
    // key. Both are added to the database before the links are set.
    CPtr<FuzzRecord> a = MakeRecord(1);
    CPtr<FuzzRecord> b = MakeRecord(2);
    database.Add(a.Get());
    database.Add(b.Get());
    a->direct = b.Get();
    a->children.push_back(CPodPtr<FuzzRecord>(b.Get()));
    b->byKey = a.Get();
    // Objects of two further classes, so the file holds more than one kind of record.
    CPtr<EstabFormationEffects> effects = new EstabFormationEffects;
    effects->SetFormationType(2);
    database.Add(effects.Get());
    CPtr<ZRImage> image = MakeImage();
    database.Add(image.Get());
    database.Save();
    // The links are cut only after Save, so the file keeps them, while the objects in memory no
    // longer refer to one another when their pointers go.
    a->BreakLinks();
    b->BreakLinks();
    database.Close();
    return ReadAll(path);
}

// The start that both files of an old-format pair share: four bytes of mark and seven words. Data
// file and index differ in the node sizes and the count.
Bytes OldFormatHeader(int32_t nodeHeaderSize, int32_t nodeDataSize, int32_t count)
{
    Bytes b = {'P', 'O', 'D', 0};
    // The length of this header itself: 4 + 7 * 4 = 32.
    AppendWord(b, 32);
    AppendWord(b, static_cast<uint32_t>(nodeHeaderSize));
    AppendWord(b, static_cast<uint32_t>(nodeDataSize));
    AppendWord(b, 1);
    AppendWord(b, 163);
    AppendWord(b, 0x1234);
    AppendWord(b, static_cast<uint32_t>(count));
    return b;
}

void PodSeeds()
{
    // One scratch path serves the databases and the map in turn; WriteDatabase and WriteMap each
    // remove the old file before they create theirs.
    const std::string path = fuzz::ScratchPath("corpus.pod");
    for (int size : {24}) {
        Bytes db = WriteDatabase(path, size);
        Put("pod-file", "database-" + std::to_string(size), db);
        Bytes seed;
        // The pod-database seeds start with the length of the first file. Here nothing follows
        // that file; in the old-format seed the index does, and the length tells where it begins.
        AppendWord(seed, static_cast<uint32_t>(db.size()));
        seed.insert(seed.end(), db.begin(), db.end());
        Put("pod-database", "database-" + std::to_string(size), seed);
    }
    {
        // a database and the journal of a save cut short in it: its header and first
        // slot as they were
        Bytes db = WriteDatabase(path, 128);
        // The old and new sizes and headers are equal, so the journal describes a save that leaves
        // the file's length and its first 32 bytes as they were.
        CPodJournalIdentity identity;
        identity.oldSize = identity.newSize = static_cast<int64_t>(db.size());
        std::memcpy(identity.oldHeader, db.data(), 32);
        std::memcpy(identity.newHeader, db.data(), 32);
        PodJournal::Writer journal(identity);
        // The bytes put in the journal come from db, before the damage below: 32 of header and 144
        // of the first slot, which are 128 of data and 16 more. A shorter file is journalled
        // whole.
        journal.Add(0, db.data(), std::min<size_t>(db.size(), 176));
        const Bytes& j = journal.Finish();
        Bytes changed = db;
        // Flips bits in bytes 24 to 199. An exclusive or with a value other than zero changes each
        // byte it meets, so none of them keeps its old content by chance.
        for (size_t i = 24; i < changed.size() && i < 200; ++i)
            changed[i] ^= 0x5A;
        Bytes seed;
        AppendWord(seed, static_cast<uint32_t>(changed.size()));
        seed.insert(seed.end(), changed.begin(), changed.end());
        seed.insert(seed.end(), j.begin(), j.end());
        Put("pod-journal", "cut-save", seed);
        // the same with its check made good by the target whatever the journal holds
        seed[3] |= 0x80;
        // The sign is the top bit of the length word. Byte 3 is the word's highest, so a length of
        // 1000 turns into 0x800003E8; lengths below 2 to the 31st leave that bit free.
        Put("pod-journal", "cut-save-checked", seed);
    }
    Bytes map = WriteMap(path);
    Put("pod-file", "map", map);
    Bytes mapSeed;
    AppendWord(mapSeed, static_cast<uint32_t>(map.size()));
    mapSeed.insert(mapSeed.end(), map.begin(), map.end());
    Put("pod-database", "map", mapSeed);
    std::remove(path.c_str());

    // format 1: one Blob-free object of class FuzzRecord's number 41, id 1, in one node
    Bytes node;
    // Four words, 16 bytes in all, the node header size that the data file's header gives below.
    AppendWord(node, 41);
    AppendWord(node, 1);
    AppendWord(node, static_cast<uint32_t>(-1));
    AppendWord(node, 0);
    Bytes record;
    {
        GNMemoryOutputNetWriteArchive a(record, 163);
        CPtr<FuzzRecord> r = MakeRecord(3);
        a.TransferObject(*r);
    }
    // Fills the record with zeros up to the node's 256 data bytes. It has to fit: resize would cut
    // off the end of a longer one.
    record.resize(256, 0);
    // Node headers of 16 bytes, 256 bytes of data each, one node. The whole data file is 32 + 16 +
    // 256 = 304 bytes.
    Bytes data = OldFormatHeader(16, 256, 1);
    data.insert(data.end(), node.begin(), node.end());
    data.insert(data.end(), record.begin(), record.end());
    // Entries of 12 bytes without data, two of them: three words each, so the index takes 32 + 24
    // = 56 bytes.
    Bytes index = OldFormatHeader(12, 0, 2);
    AppendWord(index, 0);
    AppendWord(index, static_cast<uint32_t>(-1));
    AppendWord(index, static_cast<uint32_t>(-1));
    // The second entry names the object in the data file: class 41, id 1, node 0. These must agree
    // with the node header written above.
    AppendWord(index, 41);
    AppendWord(index, 1);
    AppendWord(index, 0);
    Put("pod-file", "old-index", index);
    Bytes seed;
    // The length, 304, marks where the data file ends and the index starts.
    AppendWord(seed, static_cast<uint32_t>(data.size()));
    seed.insert(seed.end(), data.begin(), data.end());
    seed.insert(seed.end(), index.begin(), index.end());
    Put("pod-database", "old-format", seed);
}

// ---- BMP: the writer's 24-bit form, and hand-made headers of the other kinds
Bytes Bmp(int headerSize, int bits, int width, int height, uint32_t compression, int paletteEntries)
{
    // Rows are filled up to a multiple of four bytes. Nine pixels of one bit take (9 + 31) / 32 =
    // 1 word, so 4 bytes; three pixels of 16 bits take 79 / 32 = 2 words, so 8.
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    // A negative height means rows stored from the top down. Sizes need the plain number of rows,
    // while the header keeps the sign.
    const int absHeight = height < 0 ? -height : height;
    // With compression 3 a 40-byte header is followed by three colour masks of four bytes. The
    // longer headers hold the masks inside themselves, so nothing is added for them.
    const int masks = compression == 3 && headerSize == 40 ? 12 : 0;
    // Palette entries are three bytes after the 12-byte header and four bytes, the last unused,
    // after the others.
    const int entrySize = headerSize == 12 ? 3 : 4;
    // Where the pixels start: 14 bytes of file header, then what comes before them.
    // info-16-bitfields gives 14 + 40 + 12 = 66, core-8 gives 14 + 12 + 4 * 3 = 38.
    const uint32_t offset = 14 + headerSize + masks + paletteEntries * entrySize;
    Bytes b = {'B', 'M'};
    AppendWord(b, offset + rowBytes * absHeight);
    AppendWord(b, 0);
    AppendWord(b, offset);
    AppendWord(b, static_cast<uint32_t>(headerSize));
    // The short header has 16-bit fields. The high bytes are written as zero, so width and height
    // must lie between 0 and 255 here, and a top-down image cannot be made in this form.
    if (headerSize == 12) {
        b.push_back(static_cast<uint8_t>(width)); b.push_back(0);
        b.push_back(static_cast<uint8_t>(height)); b.push_back(0);
        b.push_back(1); b.push_back(0);
        b.push_back(static_cast<uint8_t>(bits)); b.push_back(0);
    } else {
        AppendWord(b, static_cast<uint32_t>(width));
        // A height of -2 is stored as 0xFFFFFFFE, which a reader takes back as a signed number.
        AppendWord(b, static_cast<uint32_t>(height));
        b.push_back(1); b.push_back(0);
        b.push_back(static_cast<uint8_t>(bits)); b.push_back(0);
        AppendWord(b, compression);
        AppendWord(b, static_cast<uint32_t>(rowBytes * absHeight));
        // Pixels per metre across and down, about 72 to the inch.
        AppendWord(b, 2835);
        AppendWord(b, 2835);
        AppendWord(b, static_cast<uint32_t>(paletteEntries));
        AppendWord(b, 0);
        // The three masks and an empty alpha mask stand right after the first 40 bytes of the
        // header. They are written whatever the compression says, because they are fields of this
        // header.
        if (headerSize > 40) {
            AppendWord(b, bits == 16 ? 0x7C00 : 0xFF0000);
            AppendWord(b, bits == 16 ? 0x03E0 : 0x00FF00);
            AppendWord(b, bits == 16 ? 0x001F : 0x0000FF);
            AppendWord(b, 0);
            // Zeros for the remaining fields. The 14 is there because b already holds the file
            // header: a 108-byte header ends at byte 122.
            b.resize(14 + static_cast<size_t>(headerSize), 0);
        } else if (masks) {
            // At 16 bits these masks split the pixel 5-6-5, while the longer headers above use
            // 5-5-5, so the two bitfield seeds decode differently.
            AppendWord(b, bits == 16 ? 0xF800 : 0xFF0000);
            AppendWord(b, bits == 16 ? 0x07E0 : 0x00FF00);
            AppendWord(b, bits == 16 ? 0x001F : 0x0000FF);
        }
    }
    // Sums above 255 wrap in the cast: the first byte of entry 15 is 600, stored as 88.
    for (int i = 0; i < paletteEntries; ++i) {
        for (int c = 0; c < entrySize; ++c)
            b.push_back(static_cast<uint8_t>(i * 40 + c * 7));
    }
    // Fills the padding at the row ends as well. With 37 an odd number, the first 256 bytes all
    // differ. An 8-bit image gets indices such as 37 and 74, past the end of core-8's four
    // colours.
    for (int i = 0; i < rowBytes * absHeight; ++i)
        b.push_back(static_cast<uint8_t>(i * 37));
    return b;
}

void BmpSeeds()
{
    // Rows of five 24-bit pixels are 15 bytes, so the written file has a byte of padding in each.
    platform::Image image(5, 3, platform::RGB(10, 20, 30));
    image.SetColor(1, 1, platform::RGB(200, 100, 50));
    Put("bmp", "writer-24", platform::WriteBmp(image));
    Put("bmp", "core-8", Bmp(12, 8, 3, 2, 0, 4));
    // Nine pixels at one bit spill into a second byte, and the row still fills four.
    Put("bmp", "info-1", Bmp(40, 1, 9, 2, 0, 2));
    Put("bmp", "info-4-topdown", Bmp(40, 4, 5, -2, 0, 16));
    Put("bmp", "info-16-bitfields", Bmp(40, 16, 3, 2, 3, 0));
    Put("bmp", "info-32", Bmp(40, 32, 2, 2, 0, 0));
    Put("bmp", "v4-32-bitfields", Bmp(108, 32, 2, 2, 3, 0));
    Put("bmp", "v5-16-bitfields", Bmp(124, 16, 3, 1, 3, 0));
}

// BMP data as the program's bitmaps write it, one variant with a larger header
// and a colour table before the pixels, one top-down, and byte-buffer texts.
void BmpDataSeeds()
{
    auto written = [](int width, int height, uint16_t depth) {
        BetterBitmap bitmap;
        // Assigns the picture part alone through the base class; the depth is the bitmap's own and
        // is set afterwards, just before writing.
        static_cast<platform::Image&>(bitmap) = platform::Image(width, height, platform::RGB(10, 20, 30));
        bitmap.SetColor(width - 1, 0, platform::RGB(200, 100, 50));
        bitmap.SetDepth(depth);
        ByteBuffer buffer;
        bitmap.WriteBMPData(buffer);
        // Copies the bytes out, since the buffer ends with the lambda.
        return Bytes(buffer.Data(), buffer.Data() + buffer.Size());
    };
    auto put32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    Put("bmp-data", "writer-24", written(3, 2, 24));
    Put("bmp-data", "writer-16", written(5, 3, 16));
    Put("bmp-data", "writer-32", written(2, 2, 32));
    Bytes table = written(3, 2, 24);
    // Byte 54 is the end of the 14 and 40 bytes of headers, so the 16 new bytes push the pixels
    // back.
    table.insert(table.begin() + 54, 16, 0x5A);
    // Both header fields must follow the insertion: the file size at byte 2 and the pixel offset
    // at byte 10, now 70.
    put32(table, 2, static_cast<uint32_t>(table.size()));
    put32(table, 10, 54 + 16);
    Put("bmp-data", "colour-table", table);
    Bytes topDown = written(3, 2, 24);
    // Byte 22 is the height, eight bytes into the second header. With -2 the same two rows count
    // from the top.
    put32(topDown, 22, static_cast<uint32_t>(-2));
    Put("bmp-data", "top-down", topDown);
    ByteBuffer texts;
    texts.AppendString("Valmoro");
    texts.AppendString("");
    // A number with nothing after it ends the buffer.
    texts.AppendInt32(0xFFFFF);
    Put("bmp-data", "texts", Bytes(texts.Data(), texts.Data() + texts.Size()));
}

// ---- WAVE: the reader's own output, and chunks as other writers leave them:
// samples before their format, a padded odd chunk, and format chunks of 14 and
// 16 bytes that end the file.
Bytes WaveChunk(const char* id, const Bytes& contents)
{
    Bytes chunk(id, id + 4);
    // The size field counts the contents without the padding. The chunk "note" with its three
    // bytes says 3 and takes 8 + 3 + 1 = 12 bytes in the file.
    AppendWord(chunk, static_cast<uint32_t>(contents.size()));
    chunk.insert(chunk.end(), contents.begin(), contents.end());
    if (contents.size() & 1)
        chunk.push_back(0);
    return chunk;
}

Bytes WaveFile(const std::vector<Bytes>& chunks)
{
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes file = {'R', 'I', 'F', 'F'};
    // Counts from "WAVE" on, without the eight bytes in front. A data chunk of 14 bytes and a
    // format chunk of 24 give 4 + 14 + 24 = 42 in a file of 50 bytes.
    AppendWord(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void WaveSeeds()
{
    platform::WaveData wave;
    wave.channels = 2;
    wave.sampleRate = 22050;
    wave.bitsPerSample = 8;
    // Six samples over two channels are three frames. At 8 bits samples are unsigned and 128 is
    // silence.
    wave.samples = {128, 130, 126, 140, 120, 128};
    Put("wave", "writer-stereo-8", platform::WriteWave(wave));
    // Tag 1, one channel, 22050 Hz, 44100 bytes a second, block 2, 16 bits.
    const Bytes format = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
    // Three 16-bit samples, low byte first: 16, -16 and 16384.
    const Bytes samples = {0x10, 0x00, 0xF0, 0xFF, 0x00, 0x40};
    Put("wave", "data-before-fmt", WaveFile({WaveChunk("data", samples), WaveChunk("fmt ", format)}));
    Put("wave", "odd-chunk-pad",
        WaveFile({WaveChunk("note", Bytes{'a', 'b', 'c'}), WaveChunk("fmt ", format), WaveChunk("data", samples)}));
    // Fourteen bytes end just before the bits per sample. As the chunk is the last in the file,
    // reading that field anyway would run past the end of the bytes.
    Put("wave", "fmt-14-at-end",
        WaveFile({WaveChunk("data", samples), WaveChunk("fmt ", Bytes(format.begin(), format.begin() + 14))}));
    Put("wave", "fmt-16-at-end", WaveFile({WaveChunk("data", samples), WaveChunk("fmt ", format)}));
    Bytes noChannels = format;
    // Byte 2 is the low half of the channel count and byte 3 is zero already, so the count becomes
    // 0. The wave target stops on a sound that parses with no channels.
    noChannels[2] = 0;
    Put("wave", "fmt-no-channels", WaveFile({WaveChunk("fmt ", noChannels), WaveChunk("data", samples)}));
}

// ---- XML
void XmlSeeds()
{
    auto document = platform::XmlDocument::Create();
    // The declared encoding is that of the single bytes e9, 93 and 94 used in the texts below.
    document->AppendChild(document->CreateProcessingInstruction("xml", "version=\"1.0\" encoding=\"windows-1252\""));
    platform::XmlNode root = document->AppendChild(document->CreateElement("Estab"));
    root.SetAttribute("id", "12");
    root.SetAttribute("name", "Caf\xe9");
    platform::XmlNode count = root.AppendChild(document->CreateElement("count"));
    count.SetText(" -42 ");
    root.AppendChild(document->CreateElement("real")).SetText("1.5");
    root.AppendChild(document->CreateElement("name")).SetText("Fusiliers <&> \x93quoted\x94");
    root.AppendChild(document->CreateElement("time")).SetText("1:30");
    platform::XmlNode colour = root.AppendChild(document->CreateElement("colour"));
    colour.SetAttribute("red", "255");
    colour.SetAttribute("green", "0");
    colour.SetAttribute("blue", "17");
    platform::XmlNode size = root.AppendChild(document->CreateElement("size"));
    for (const char* a : {"width", "height", "length", "weight"})
        size.SetAttribute(a, "2.25");
    root.AppendChild(document->CreateComment(" a comment "));
    const std::string text = document->Serialise();
    Put("xml", "writer", text);
    // The same text serves two targets: parsing as such, and the reading of typed values from it.
    Put("estab-xml", "writer", text);
    // Has an entity of its own used in an attribute, a CDATA part and character references. The
    // xml target parses each input a second time with entities refused, so this seed reaches both
    // ways.
    Put("xml", "doctype", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]>\n"
                          "<a b='&e;'><![CDATA[c]]>&#233;&amp;</a>\n");
    // The count is the largest signed 32-bit number.
    Put("estab-xml", "numbers", "<r><count>2147483647</count><real>-0.000244</real><time>12:00</time></r>");
}

// ---- establishment XML import: exports of the small establishment, kind by kind
void EstabImportSeeds()
{
    EstabContext context;
    estabfixture::BuildSmallEstab(context);
    // Pairs a seed name with the option to switch on, as a pointer to member, so the loop below
    // can set any of the flags by its position.
    const std::pair<const char*, bool ExportOptions::*> kinds[] = {
        {"formations", &ExportOptions::formationEffects}, {"ammunition", &ExportOptions::ammunition},
        {"weapons", &ExportOptions::weapons},             {"vehicles", &ExportOptions::vehicles},
        {"radios", &ExportOptions::radios},               {"forces", &ExportOptions::forces}};
    // Runs one step past the table: six exports of one kind each, and a seventh, at k = 6, for
    // which the test inside sets all the flags.
    for (size_t k = 0; k <= std::size(kinds); ++k) {
        // the last export has every kind
        const char* name = k < std::size(kinds) ? kinds[k].first : "all";
        ExportOptions options;
        options.images = false;
        for (size_t j = 0; j < std::size(kinds); ++j)
            if (j == k || k == std::size(kinds))
                options.*kinds[j].second = true;
        std::string text;
        EstabImageMap images;
        context.ExportXML(options, text, &images);
        auto document = platform::XmlDocument::Parse(text);
        platform::XmlNode root = document->DocumentElement();
        // Counts the root's child elements by name. The first of a name stays and later ones go,
        // which leaves one sample of each kind of element. Nodes that are not elements are kept.
        std::map<std::string, int> kept;
        for (platform::XmlNode child : root.Children())
            if (child.Type() == platform::XmlNodeType::Element && ++kept[child.Name()] > 1)
                root.RemoveChild(child);
        // seeds stay small: an export too large for that is left out
        const std::string seed = document->Serialise();
        // More than one name must have been seen under the root; an export with fewer kinds of
        // element gives no seed, and neither does one above 6000 bytes.
        if (kept.size() > 1 && seed.size() <= 6000)
            Put("estab-import", name, seed);
    }
}

// ---- zip
void ZipSeeds()
{
    const std::string path = fuzz::ScratchPath("corpus.zip");
    {
        platform::ZipWriter writer(path);
        writer.AddMember("Scenario/readme.txt", "A short scenario note.\n");
        writer.AddMember("data.bin", std::string(300, 'z'));
        // Commit, and then the end of the writer's scope, come before the file is read back by its
        // path.
        writer.Commit();
    }
    Put("zip", "writer", ReadAll(path));
    std::remove(path.c_str());
}

// ---- saved window layouts
void WindowLayoutSeeds()
{
    const std::string path = fuzz::ScratchPath("corpus.wnd");
    KSSavedWindowParamSet set;
    // Builds a layout file by hand, holding an id, one layout and an end mark, and loads it into
    // the shared set. The seeds "one" and "three" rely on Load adding to what the set already
    // holds.
    auto add = [&](std::uint32_t id, std::int32_t w, std::int32_t h, const char* face, int children) {
        std::FILE* f = std::tmpfile();
        KSSavedWindowParams layout;
        layout.width = w;
        layout.height = h;
        layout.font.height = -11;
        layout.font.weight = 400;
        layout.font.faceName = face;
        for (int i = 0; i < children; ++i)
            layout.childRects.push_back({10, 10 + 30 * i, 100, 30 + 30 * i});
        // The id goes out low byte first: 1991, which is 0x7C7, becomes C7 07 00 00.
        std::uint8_t idBytes[4] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                   static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24)};
        std::fwrite(idBytes, 1, 4, f);
        layout.SaveParams(f);
        // Stands where the id of another layout would, as the number 0xFFFFFFFE, and ends the
        // list.
        std::fwrite("\xFE\xFF\xFF\xFF", 1, 4, f);
        // Back to the start, which C also requires between writing to a stream and reading from
        // it.
        std::rewind(f);
        set.Load(f);
        std::fclose(f);
    };
    // Saved before the first add, so this file has no layout in it.
    set.Save(path);
    Put("window-layouts", "empty", ReadAll(path));
    // 105, 106 and 1991 are among the ids that the window layout target applies to its window.
    // With other ids the loaded layouts would not be looked up there.
    add(105, 400, 300, "Arial", 2);
    set.Save(path);
    Put("window-layouts", "one", ReadAll(path));
    add(106, 640, 480, "MS Sans Serif", 5);
    add(1991, 200, 90, "Microsoft Sans Serif", 0);
    set.Save(path);
    Put("window-layouts", "three", ReadAll(path));
    std::remove(path.c_str());
}

// ---- profile
void ProfileSeeds()
{
    const std::string path = fuzz::ScratchPath("corpus.ini");
    // Keys of a file left by an earlier run would otherwise mix with those written here.
    std::remove(path.c_str());
    {
        // The profile ends with this block, before the file is read back below.
        platform::Profile profile(path);
        profile.WriteInt("Settings", "Width", 800);
        // The value holds a bracket pair and an equals sign, the characters that otherwise mark
        // sections and keys, and one byte above 127.
        profile.WriteString("Settings", "Name", "Caf\xe9 [x] = y");
        profile.WriteString("Recent Files", "File1", "Maps\\Valley.map");
    }
    Bytes bytes = ReadAll(path);
    Put("profile", "writer", bytes);
    // Appended to the good file: a section line without its closing bracket, a width that is no
    // number, a backslash sequence with no hex digits, and a line ending of the other kind.
    const std::string damaged = "; comment\n[Settings\nWidth=abc\nName=\\xZZ\n[A]\na=1\r\n";
    bytes.insert(bytes.end(), damaged.begin(), damaged.end());
    Put("profile", "damaged", bytes);
    std::remove(path.c_str());
}

// ---- scenario summary
void ScenarioSummarySeeds()
{
    ScenarioSummary summary;
    summary.name = "Bridgehead";
    summary.briefing = "Hold the bridge until relieved.";
    summary.duration = ZRDuration(2880);
    summary.mapName = "Valley";
    summary.mapFileName = "Valley.hbm";
    summary.estabFileName = "Armies.hbe";
    summary.hiddenFromList = 1;
    summary.extraTexts = {"kept"};
    const std::vector<uint8_t> bytes = summary.ToBytes();
    Put("scenario-summary", "writer", Bytes(bytes.begin(), bytes.end()));
    // The first half of the same bytes, so the summary breaks off in the middle.
    Bytes cut(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
    Put("scenario-summary", "truncated", cut);
}

} // namespace

// ---- units: record kind, version index, then the stored record
void UnitSeeds()
{
    RegisterScenarioClasses();
    CPodDatabase database;
    // The establishment objects live in this database, and the pointers in e are used down to the
    // end of the function, so the database must outlive them.
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(database);
    CPtr<ScenRealForce> unit(new ScenRealForce());
    database.Add(unit);
    unit->SetEstab(e.alliedArmour);
    unit->SetPersonnel(80);
    unit->SetDesignation("A");
    unit->AddEquipmentHolding(ScenUnitEquipment(e.tank, 12));
    unit->AddAmmoHolding(ScenUnitAmmo(e.apShot, 200));
    unit->GetActionHistory()->AddAction(ZRDateTime(50), 3);
    unit->GetSOPTimes()->SetActioned(5, ZRDateTime(60), ZRDuration(2));
    unit->GetDepot()->GetDump().SetAmmo(10);
    CPtr<ScenCommander> commander(new ScenCommander());
    database.Add(commander);
    commander->SetName("Brown");
    commander->SetBiography("No Commander Bio available.");
    commander->SetUnit(unit);
    CPtr<ScenCommand> command(new ScenCommand());
    database.Add(command);
    command->SetHQUnit(unit);
    // The command is listed as its own subordinate, so the record has a filled list and a link
    // that leads back to itself.
    command->AddSubordinateCommand(command);
    CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
    database.Add(player);
    player->SetName("Anna");
    player->SetCommand(command);
    CPtr<ScenReinforcementSchedule> schedule(new ScenReinforcementSchedule());
    database.Add(schedule);
    CPtr<ScenReinforcement> reinforcement(new ScenReinforcement());
    database.Add(reinforcement);
    reinforcement->SetForce(unit);
    schedule->AddReinforcement(reinforcement);
    CPtr<ScenIntelEnemyForce> copy(new ScenIntelEnemyForce());
    CPtr<ScenOpPlan> opPlan(new ScenOpPlan());
    // The position in this array is the kind byte, and must match the cases of MakeRecord in
    // fuzz_units.cpp, from 0 for the real force to 7 for the schedule.
    CPodPersistent* records[] = {unit, copy, commander, command, player, opPlan, reinforcement, schedule};
    const int32_t versions[] = {117, 147, 163, 76, 102, 152};
    // Positions of the versions above in the table of fuzz_units.cpp: 117 is entry 0 there and 102
    // is entry 11. The two arrays must be changed together.
    const uint8_t versionIndex[] = {0, 4, 6, 8, 11, 12};
    // The unit is stored at six versions, the other seven kinds at the first three, which makes 6
    // + 7 * 3 = 27 seeds.
    for (uint8_t kind = 0; kind < 8; ++kind)
        for (int v = 0; v < (kind == 0 ? 6 : 3); ++v) {
            Bytes stored;
            GNMemoryOutputNetWriteArchive archive(stored, versions[v]);
            archive.TransferObject(*records[kind]);
            Bytes seed = {kind, versionIndex[v]};
            seed.insert(seed.end(), stored.begin(), stored.end());
            Put("units", "record-" + std::to_string(kind) + "-" + std::to_string(versions[v]), seed);
        }
    Bytes stored;
    {
        GNMemoryOutputNetWriteArchive archive(stored, 163);
        ScenUnitEquipment equipment(e.truck, 3);
        ScenUnitAmmo ammo(e.heShell, 40);
        UnitAction action(ZRDateTime(100), 12);
        archive.TransferObject(equipment);
        archive.TransferObject(ammo);
        archive.TransferObject(action);
    }
    // A first byte of 0xF0 or more makes the units target read equipment, ammunition and an
    // action, in the order they were stored above. The 6 is version 163 in its table.
    Bytes seed = {0xF0, 6};
    seed.insert(seed.end(), stored.begin(), stored.end());
    Put("units", "holdings", seed);
}

// ---- supply: record kind, version index, then the stored record
void SupplySeeds()
{
    RegisterScenarioClasses();
    CPodDatabase database;
    CPtr<ScenSupplyEntryPoint> point(new ScenSupplyEntryPoint());
    database.Add(point);
    point->SetName("Coast road");
    point->SetLocation(ZRPoint<int32_t>(1200, 300));
    point->SetRoadType(ScenSupplyEntryPoint::kTrack);
    point->GetDump().SetFuel(50);
    CPtr<ScenDailySEPPriority> open(new ScenDailySEPPriority());
    database.Add(open);
    // The link goes both ways: the priority names its entry point, and the point lists the
    // priority.
    open->SetEntryPoint(point);
    open->SetDay(2);
    point->AddDailyPriority(open);
    CPtr<ScenDailySupplyPriority> daily(new ScenDailySupplyPriority());
    database.Add(daily);
    daily->SetDay(3);
    daily->SetRestricted(true);
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(database);
    CPtr<ScenRealForce> base(new ScenRealForce());
    database.Add(base);
    base->SetEstab(e.axisSupply);
    CPtr<ScenRealForce> unit(new ScenRealForce());
    database.Add(unit);
    unit->SetEstab(e.axisInfantry);
    CPtr<ScenResupplyRequest> request(new ScenResupplyRequest());
    database.Add(request);
    request->SetRequestingUnit(unit);
    request->SetSupplyingUnit(base);
    request->SetEntryPoint(point);
    request->SetKind(ScenResupplyRequest::kEmergency);
    request->GetDump().SetAmmo(40);
    request->GetRoute().GetPoints().push_back(ZRPoint<int32_t>(10, 10));
    CPtr<ScenResupplyRequestEvent> requestEvent(new ScenResupplyRequestEvent());
    database.Add(requestEvent);
    requestEvent->SetUnit(unit);
    requestEvent->SetSupplier(base);
    CPtr<ScenSupplyTransportEvent> run(new ScenSupplyTransportEvent());
    database.Add(run);
    run->SetOwner(base);
    run->SetDestinationUnit(unit);
    run->SetRequest(request);
    run->SetDestinationPoint(ZRPoint<int32_t>(500, 600));
    run->GetColumn().SetPersonnel(12);
    run->GetColumn().AddVehicles(ScenUnitEquipment(e.truck, 3));
    run->GetCargo().SetFuel(70);
    // The depot belongs to the base unit. Its request, run and drawing unit are the objects made
    // above, so its stored form refers to records that exist.
    ScenDepot* depot = base->GetDepot();
    depot->GetDump().SetBasics(90);
    depot->AddRequest(request);
    depot->AddRun(run);
    depot->AddDrawingUnit(unit);
    CPtr<ScenSupplyArrivalEvent> arrival(new ScenSupplyArrivalEvent());
    database.Add(arrival);
    arrival->SetEntryPoint(point);
    arrival->SetBase(base);
    arrival->SetRerouted(true);
    arrival->GetCargo().SetBasics(25);
    arrival->GetRoute().GetPoints().push_back(ZRPoint<int32_t>(10, 10));
    // The position is the kind byte, in the order of the switch in fuzz_supply.cpp. Entry 7 is the
    // dump inside the depot of entry 6, stored once with the depot and once alone.
    CPodStorable* records[] = {point, open, daily, request, requestEvent, run, depot, &depot->GetDump(), arrival};
    // The same table as in fuzz_supply.cpp, in the same order, so v serves as the seed's version
    // byte and picks the version to write.
    const int32_t versions[] = {83, 85, 86, 87, 90, 163, 76, 84, 88, 91, 118, 105, 106};
    for (uint8_t kind = 0; kind < 9; ++kind)
        for (uint8_t v = 0; v < 13; ++v) {
            // The entry point at the first six versions; the request, run,
            // depot and arrival at the versions where their layouts change; the
            // rest at 163.
            const bool layouts = (kind == 3 && (v == 0 || v == 7 || v == 9)) || (kind == 5 && (v == 4 || v == 8)) ||
                                 (kind == 6 && (v == 0 || v == 6 || v == 10)) || (kind == 7 && v == 0) ||
                                 (kind == 8 && (v == 0 || v == 7 || v == 11 || v == 12));
            // Request kind 3 passes at v = 0, 5, 7 and 9, that is at versions 83, 163, 84 and 91;
            // at v = 1 it is skipped.
            if (kind != 0 && v != 5 && !layouts)
                continue;
            // The test above lets the entry point through at each v, so this one stops it after
            // the sixth version.
            if (kind == 0 && v > 5)
                continue;
            Bytes stored;
            GNMemoryOutputNetWriteArchive archive(stored, versions[v]);
            archive.TransferObject(*records[kind]);
            Bytes seed = {kind, v};
            seed.insert(seed.end(), stored.begin(), stored.end());
            Put("supply", "record-" + std::to_string(kind) + "-" + std::to_string(versions[v]), seed);
        }
}

// ---- formations: record kind, version index, then the stored record
void FormationSeeds()
{
    RegisterScenarioClasses();
    CPodDatabase database;
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(database);
    CPtr<ScenRealForce> lead(new ScenRealForce());
    database.Add(lead);
    lead->SetEstab(e.alliedInfantry);
    CPtr<ScenRealForce> follower(new ScenRealForce());
    database.Add(follower);
    follower->SetEstab(e.alliedArmour);
    // Gives the formation a task that lives in the same database, so the link has an object behind
    // it.
    CPtr<ScenTask> task(ScenTask::Create(database));
    CPtr<ScenForceFormation> formation(new ScenForceFormation());
    database.Add(formation);
    formation->SetType(2);
    formation->SetTask(task);
    formation->SetFrontage(1500);
    formation->SetDepth(400);
    formation->SetFrontageMod(CPodFloat(0.75));
    CPtr<ScenFormationSubGroup> guard(new ScenFormationSubGroup());
    database.Add(guard);
    guard->SetRole(3);
    guard->SetRootForce(lead);
    guard->SetFormation(formation);
    formation->AddSubGroup(guard);
    CPtr<ScenFormationSubGroup> filler(new ScenFormationSubGroup());
    database.Add(filler);
    filler->SetRole(7);
    filler->SetRootForce(follower);
    filler->SetFormation(formation);
    // Half a turn in radians, at a distance of 250.
    filler->SetOffset(ZRPolarCoord<int32_t>(CPodFloat(3.14159265), 250));
    filler->SetFormationType(5);
    formation->AddSubGroup(filler);
    // Comes after both sub-groups have been added, since the order is made from them.
    formation->BuildColumnOrder();
    const int32_t versions[] = {148, 151, 153, 163};
    // Here v is the version byte as well as the array position, so this list has to match the
    // order of the reading target's table.
    for (uint8_t v = 0; v < 4; ++v) {
        Bytes stored;
        GNMemoryOutputNetWriteArchive archive(stored, versions[v]);
        archive.TransferObject(*formation);
        Bytes seed = {0, v};
        seed.insert(seed.end(), stored.begin(), stored.end());
        Put("formations", "formation-" + std::to_string(versions[v]), seed);
    }
    Bytes stored;
    GNMemoryOutputNetWriteArchive archive(stored, 163);
    archive.TransferObject(*filler);
    // Kind 1 is the sub-group alone, and 3 is the position of version 163, at which it was stored.
    Bytes seed = {1, 3};
    seed.insert(seed.end(), stored.begin(), stored.end());
    Put("formations", "sub-group", seed);
}

// ---- tasks: record kind (even task, odd group), version index, then the record
void TaskSeeds()
{
    RegisterScenarioClasses();
    CPodDatabase database;
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(database);
    CPtr<ScenRealForce> units[3];
    for (CPtr<ScenRealForce>& unit : units) {
        unit = new ScenRealForce();
        database.Add(unit);
        unit->SetEstab(e.alliedPlatoon);
    }
    // The units are joined before the group is made, because the group takes its tree from the
    // root's subordinates: one root and two below it. The tasks target compares the group's node
    // index with a count of that tree.
    units[0]->AddSubordinate(units[1], false);
    units[0]->AddSubordinate(units[2], false);
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    database.Add(group);
    group->SetRootForceWithMatchingSubordinates(units[0]);
    ScenTask* other = ScenTask::Create(database);
    ScenTask* task = ScenTask::Create(database);
    task->SetForceGroup(group);
    task->SetType(3);
    task->SetWaypoints({{100, 200}, {300, 400}});
    // One other task stands before and after this one, so both lists are filled without a third
    // task.
    task->AddPrecedingTask(other);
    task->AddFollowingTask(other);
    task->SetStartTime(ZRDateTime(1000));
    task->SetEndTime(ZRDateTime(1300));
    FPRouteOutput route;
    route.GetPoints().push_back(ZRPoint<int32_t>(100, 200));
    route.GetPoints().push_back(ZRPoint<int32_t>(300, 400));
    route.AddHaltIndex(1);
    task->GetRoute().SetRoute(route);
    // The version index of each layout: 68, 113, 128, 135, 142, 149, 163.
    const std::pair<uint8_t, int32_t> taskVersions[] = {{2, 68},   {7, 113},  {14, 128}, {20, 135},
                                                        {25, 142}, {30, 149}, {36, 163}};
    // The index is the entry in the table of fuzz_tasks.cpp: 2 is version 68 there, 36 the last,
    // 163.
    for (const auto& [index, version] : taskVersions) {
        Bytes stored;
        GNMemoryOutputNetWriteArchive archive(stored, version);
        archive.TransferObject(*task);
        // An even first byte makes the target read a task; the groups below use 1, an odd one.
        Bytes seed = {0, index};
        seed.insert(seed.end(), stored.begin(), stored.end());
        Put("tasks", "task-" + std::to_string(version), seed);
    }
    const std::pair<uint8_t, int32_t> groupVersions[] = {{6, 112}, {36, 163}};
    for (const auto& [index, version] : groupVersions) {
        Bytes stored;
        GNMemoryOutputNetWriteArchive archive(stored, version);
        archive.TransferObject(*group);
        Bytes seed = {1, index};
        seed.insert(seed.end(), stored.begin(), stored.end());
        Put("tasks", "group-" + std::to_string(version), seed);
    }
}

// ---- game-plan: version index, then the send copy of a plan of the demo's
// player side: three of its units' tasks, two of them modified
void GamePlanSeeds(scentest::OpenedGame& game)
{
    CPodDatabase& database = game.Database();
    ScenSide* side = nullptr;
    // Stops at the first command whose headquarters has this name and takes its side. If the demo
    // has no such command, the function returns without a seed and without a message.
    for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd() && !side; it.Next())
        if (it.Current() && std::string(it.Current()->GetHQName()) == "78th Infantry Division HQ")
            side = it.Current()->GetSide();
    if (!side)
        return;
    GamePlan plan(side);
    side->CopyOnMapGroupToPlanOwn(plan);
    const int types[] = {kTaskDefend, kTaskAttack, kTaskBombard};
    int made = 0;
    // Takes the first three units of the side that are on the map; with fewer of them the plan
    // simply has fewer tasks.
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd() && made < 3; it.Next()) {
        ScenRealForce* unit = it.Current();
        if (!unit || unit->GetSide() != side || !unit->IsOnMap())
            continue;
        auto* task = new GameTask(&plan, made + 1);
        task->GetForceGroup().SetRootForceWithMatchingSubordinates(unit);
        task->SetType(types[made]);
        task->SetStartTime(game.Root().GetCurrentTime());
        task->SetEndTime(game.Root().GetEndTime());
        const ZRPoint<int32_t> at = unit->GetLocation();
        // From where the unit stands to a point 400 further along x and 300 along y, a straight
        // 500.
        task->SetWaypoints({at, ZRPoint<int32_t>(at.GetX() + 400, at.GetY() + 300)});
        if (made == 1)
            task->ClearChanges();
        // Nothing here deletes the task; it is made with new and passed on to the plan.
        plan.AppendTask(task);
        ++made;
    }
    // Waits until the last task has been appended, and comes before the send copy is taken from
    // the plan.
    plan.RebuildGroups();
    GamePlan sent;
    plan.MakeSendCopy(sent);
    const std::pair<uint8_t, int32_t> planVersions[] = {{3, 119}, {10, 139}, {14, 160}, {16, 163}};
    for (const auto& [index, version] : planVersions) {
        Bytes stored;
        GNMemoryOutputNetWriteArchive archive(stored, version);
        // The demo's database goes along with the plan, since the units its tasks name are kept
        // there.
        archive.TransferObject(sent, &database);
        Bytes seed = {index};
        seed.insert(seed.end(), stored.begin(), stored.end());
        Put("game-plan", "plan-" + std::to_string(version), seed);
    }
}


// Map sources: a small one of every element and the bundled map.
// The pattern target: sheet pairs that are refused (another width, too few
// rows, an alpha sheet of another size) and rasters of every kind of byte.
void MapPatternSeeds()
{
    // A pair seed starts with a 0, then the length of the colour sheet, so that the target can
    // tell where the alpha sheet begins.
    auto pair = [](const platform::Image& colour, const platform::Image& alpha) {
        const Bytes c = platform::WriteBmp(colour), a = platform::WriteBmp(alpha);
        Bytes b = {0};
        AppendWord(b, static_cast<uint32_t>(c.size()));
        b.insert(b.end(), c.begin(), c.end());
        b.insert(b.end(), a.begin(), a.end());
        return b;
    };
    const platform::Image shortSheet(199, 34, platform::RGB(90, 140, 60));
    Put("map-patterns", "short-sheet", pair(shortSheet, shortSheet));
    Put("map-patterns", "other-width", pair(platform::Image(200, 8, platform::RGB(1, 2, 3)),
                                            platform::Image(200, 8, platform::RGB(255, 255, 255))));
    Put("map-patterns", "odd-alpha", pair(shortSheet, platform::Image(201, 40, platform::RGB(128, 128, 128))));
    // The first byte is 1 for a raster, where the sheet pairs have 0. After the four leading bytes
    // come the values 0 to 255, once each.
    Bytes raster = {1, 3, 2, 4};
    for (int v = 0; v < 256; ++v)
        raster.push_back(static_cast<uint8_t>(v));
    Put("map-patterns", "every-byte", raster);
    Put("map-patterns", "night-tile", Bytes{1, 1, 2, 8, 0, 96, 112, 117, 240, 241, 243, 249, 250, 252, 5, 48});
}

// The cache file target: a small file written here, its cut copies, and cut
// copies of the demo's file as the build writes it.
void MapCacheFileSeeds()
{
    const std::string path = fuzz::ScratchPath("seed.cache");
    MapDiskCache writer;
    if (writer.Create(path, 65536)) {
        Bytes tile(4 * 65536);
        // Runs of 300 equal bytes: positions 0 to 299 hold 0, the next 300 hold 1, and after 300 *
        // 253 = 75900 bytes the values start again.
        for (size_t i = 0; i < tile.size(); ++i)
            tile[i] = static_cast<uint8_t>((i / 300) % 253);
        MapDiskCacheKey key;
        key.zoom = 6;
        key.scale = 1;
        writer.AddTile(key, tile.data());
        // One key is changed step by step, so the tiles have three different keys. The column
        // stays 1 when the scale goes to 2 below.
        key.column = 1;
        writer.AddTile(key, tile.data() + 1000);
        key.scale = 2;
        writer.AddTile(key, tile.data());
        writer.Close();
    }
    // Read after Close, so that the tiles and whatever Close adds are in the file.
    const Bytes small = ReadAll(path);
    std::remove(path.c_str());
    Put("map-cache-file", "small", small);
    // More than 40 bytes are needed for both cuts: one drops the last 30, the other keeps the
    // first 40.
    if (small.size() > 40) {
        Put("map-cache-file", "small-cut-index", Bytes(small.begin(), small.end() - 30));
        Put("map-cache-file", "small-cut-data", Bytes(small.begin(), small.begin() + 40));
    }
    // When the demo's cache is not there this is empty, and the size test below leaves out the
    // three cuts.
    const Bytes demo = ReadAll(std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp.cache");
    // Cuts of its start only: the whole file is megabytes.
    for (const size_t cut : {size_t(16), size_t(4096), size_t(32768)})
        if (demo.size() > cut)
            Put("map-cache-file", "demo-cut-" + std::to_string(cut), Bytes(demo.begin(), demo.begin() + cut));
}

void MapSourceSeeds()
{
    // The ferry runs from y 1400 to y 1600 at x 1500 and so crosses the road, which lies along y
    // 1500.
    Put("map-source", "small", std::string(R"(<map name="Ford" width="3000" height="2000" height-step="10" base-height="100">
  <area terrain="Woods" points="0,0 1000,0 1000,900"/>
  <line terrain="Road" points="0,1500 2900,1500"/>
  <line terrain="Ferry" points="1500,1400 1500,1600"/>
  <height metres="130" points="2000,0 2900,0 2900,900"/>
  <label x="500" y="600" size="14">Mill</label>
</map>
)"));
    // Comes from the source tree; the finished maps are read from the program folder.
    Put("map-source", "bundled", ReadAll(std::string(HALBERD_SOURCE_DIR) + "/data/maps/Valmoro.xml"));
}

void MapDocumentSeeds()
{
    // Without the demo map this becomes an empty seed, and the cuts below are skipped by their
    // size test.
    const Bytes demo = ReadAll(std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp");
    Put("map-document", "demo", demo);
    for (const size_t cut : {size_t(64), size_t(4096)})
        if (demo.size() > cut)
            Put("map-document", "demo-cut-" + std::to_string(cut), Bytes(demo.begin(), demo.begin() + cut));
    Put("map-document", "empty", Bytes());
}

// Scans as the underlay reads them: a small one of the writer's, a top-down
// one of the core reader's, and one whose pixel offset lies inside the header.
void MapScanSeeds()
{
    platform::Image scan(24, 16, platform::RGB(200, 180, 120));
    platform::DeviceContext dc(scan);
    // Draws straight into scan, so the image is written to BMP only after this: a block of 16 by 8
    // pixels on the plain ground.
    dc.FillRect({4, 4, 20, 12}, platform::RGB(30, 90, 160));
    const Bytes written = platform::WriteBmp(scan);
    Put("map-scan", "writer-24", written);
    Put("map-scan", "info-4-topdown", Bmp(40, 4, 5, -2, 0, 16));
    Bytes early = written;
    // Byte 10 is the low byte of the pixel offset. It goes from 54 to 8, a place inside the
    // 14-byte file header.
    early[10] = 8;
    Put("map-scan", "offset-in-header", early);
    // Sixty bytes are the 54 of headers and the first two pixels.
    Put("map-scan", "cut", Bytes(written.begin(), written.begin() + 60));
}

// The grounds of the small scenarios (DemoFiles.h): the crossing of 5 by 4 km,
// and the same crossing scaled to 8/25 of its size.
struct Ground {
    // Becomes the scenario's name attribute.
    const char* name;
    // The map file below the program folder's Maps, and the map attribute of the source.
    // WriteSmallScenario opens this same name.
    const char* map;
    int scale; // in 25ths
};
const Ground kSmallGround = {"Ford", "Ford.hbp", 25};
// At 8 of 25 parts a coordinate of 2500 becomes 800; the first ground, at 25, keeps its numbers.
const Ground kTinyGround = {"Brook", "Brook.hbp", 8};

// A scenario source of every element on the establishment fixture.
std::string SmallScenarioSource(const estabfixture::SmallEstab& estab, const Ground& ground = kSmallGround)
{
    // Unit types and sides are named by the object ids of the establishment, so the text fits just
    // an establishment in which these objects have the same ids.
    auto id = [](const CPodPersistent* object) { return std::to_string(object->GetObjectID()); };
    // Places a point of the large ground on the given one. Whole-number division drops the rest:
    // 3500 and 20 at scale 8 give 1120 and 6.
    auto at = [&ground](int x, int y) {
        return "x=\"" + std::to_string(x * ground.scale / 25) + "\" y=\"" + std::to_string(y * ground.scale / 25) + "\"";
    };
    // The ids given to units are used again further down: top leads the command and carries the
    // task, and late, marked as a reinforcement, is named by the schedule. Renaming one means
    // changing its uses as well.
    return std::string("<scenario name=\"") + ground.name + "\" map=\"" + ground.map +
           "\" estab=\"Small.hbe\" start=\"1944-06-06 06:00\" "
           "end=\"1944-06-07 18:00\" weather-mode=\"Seasonal Weather\">\n"
           "<briefing>Cross at dawn.</briefing>\n"
           "<weather-region name=\"Valley\"><day number=\"2\" pattern=\"Rain Pattern\" sunrise=\"5\"/></weather-region>\n"
           "<computer-player id=\"staff\" name=\"Staff\"/>\n"
           "<side id=\"a\" estab-side=\"" + id(estab.allies) + "\" opposing=\"x\" supply-level=\"more\">\n"
           "<unit id=\"top\" type=\"" + id(estab.alliedDivisionHQ) + "\" name=\"HQ\" " + at(2500, 500) + ">\n"
           "<unit id=\"bn\" type=\"" + id(estab.alliedInfantry) + "\" name=\"1st Bn\" " + at(2400, 1500) + "/>\n"
           "<unit id=\"guns\" type=\"" + id(estab.alliedSPArtillery) + "\" name=\"B Bty\" " + at(2000, 800) + "/>\n"
           "<unit id=\"late\" type=\"" + id(estab.alliedArmour) + "\" name=\"A Sqn\" " + at(2500, 100) + " "
           "status=\"reinforcement\"/>\n</unit>\n"
           "<entry-point id=\"road\" name=\"North road\" " + at(3500, 20) + "/>\n"
           "<command id=\"c\" hq=\"top\" player=\"staff\"/>\n"
           "<task id=\"t\" type=\"Attack\" " + at(2500, 2800) + " unit=\"top\" start=\"1944-06-06 06:00\" "
           "objective=\"1944-06-06 12:00\" end=\"1944-06-07 18:00\" frontage=\"800\" depth=\"400\"/>\n"
           "<objective task=\"t\" completion-points=\"100\" occupation-points=\"20\" link-group=\"1\"/>\n"
           "<air day=\"2\" arriving-flights=\"4\" available-flights=\"3\"/>\n"
           "<reinforcement-schedule name=\"Reserve\"><reinforcement unit=\"late\" earliest=\"1944-06-06 07:00\" "
           "latest=\"1944-06-06 08:00\"/></reinforcement-schedule>\n</side>\n"
           "<side id=\"x\" estab-side=\"" + id(estab.axis) + "\" opposing=\"a\">\n"
           "<unit id=\"xtop\" type=\"" + id(estab.axisDivisionHQ) + "\" name=\"Stab\" " + at(2500, 3600) + ">\n"
           "<unit id=\"xbn\" type=\"" + id(estab.axisInfantry) + "\" name=\"I. Btl\" " + at(2600, 2500) + "/>\n"
           "<unit id=\"xguns\" type=\"" + id(estab.axisArtillery) + "\" name=\"1. Bttr\" " + at(3000, 3300) + "/>\n"
           "</unit>\n</side>\n</scenario>\n";
}

// Scenario sources: the small one and the bundled demo's source.
void ScenarioSourceSeeds()
{
    // Holds the establishment while its ids are read. The source is plain text, so nothing in it
    // points back here.
    CPodDatabase estabDb;
    Put("scenario-source", "small", SmallScenarioSource(estabfixture::BuildSmallEstab(estabDb)));
    Put("scenario-source", "bundled", ReadAll(std::string(HALBERD_SOURCE_DIR) + "/data/scenarios/Valmoro.xml"));
}

// A small scenario built as the build builds the demo, on its map and the
// establishment of the fuzz targets' program folder.
bool WriteSmallScenario(const std::string& path, const Ground& ground)
{
    const std::string& folder = fuzz::DemoProgramFolder();
    CPodDatabase mapDb;
    CPodDatabase estabDb;
    // Map and establishment are opened for reading alone; if the folder is unknown or one of the
    // two does not open, the caller gets false.
    if (folder.empty() || !mapDb.Open((folder + "/Maps/" + ground.map).c_str(), CPodDatabase::kReadOnly) ||
        !estabDb.Open((folder + "/Estabs/Small.hbe").c_str(), CPodDatabase::kReadOnly))
        return false;
    CPodClassIterator<Map> maps(mapDb);
    // A second copy of the small establishment, built just for its ids, while Read looks the types
    // up in Small.hbe. Both must come from the same building steps, or the ids in the text would
    // name other objects.
    CPodDatabase fixture;
    try {
        CPodDatabase database;
        ScenScenario* root = ScenarioSource::Read(SmallScenarioSource(estabfixture::BuildSmallEstab(fixture), ground),
                                                  database, estabDb, *maps.Current());
        ScenarioSummary summary;
        summary.FillFrom(*root);
        // Set after FillFrom, so that a value filled in from the scenario cannot replace it.
        summary.mapName = maps.Current()->GetName();
        // The scenario is read into memory first and gets its file here. A source that is refused
        // therefore never creates one.
        if (!database.Create(path.c_str(), 163, 128))
            return false;
        summary.Write(database);
        // True only if both steps succeed; Close is not tried after a failed Save.
        return database.Save() && database.Close();
    } catch (const ScenarioSourceError& e) {
        std::fprintf(stderr, "the small scenario: %s\n", e.what());
        return false;
    }
}

// More minutes bring more events into the saved game and into the archive seeds taken from it, and
// make the tool slower for all three scenarios.
constexpr int kMinutesBeforeSave = 10;

// A scenario file, and a saved game of it some minutes in; its summary blob
// and the file as a Pod database seed the summary and database targets too.
bool GameSeeds(const std::string& name, const std::string& scenario)
{
    const Bytes file = ReadAll(scenario);
    Put("scenario-open", name, file);
    Put("plotwright-open", name, file);
    Bytes seed;
    AppendWord(seed, static_cast<uint32_t>(file.size()));
    seed.insert(seed.end(), file.begin(), file.end());
    Put("pod-database", name, seed);
    {
        // This block closes the database again before the game is opened from the same file.
        CPodDatabase database;
        ScenarioSummary summary;
        if (!database.Open(scenario.c_str(), CPodDatabase::kReadOnly) || !summary.Read(database)) {
            std::fprintf(stderr, "%s has no summary\n", scenario.c_str());
            return false;
        }
        Put("scenario-summary", name, summary.ToBytes());
    }
    const std::string saved = fuzz::ScratchPath("saved.hbg");
    try {
        scentest::OpeningOptions options;
        options.programFolder = fuzz::DemoProgramFolder();
        scentest::OpenedGame game(scenario, options);
        // The plan is made before the clock runs, so its tasks start at the scenario's opening
        // time. It needs the demo, where the headquarters it looks for is.
        if (name == "demo")
            GamePlanSeeds(game);
        GameEventThread driver;
        driver.Start();
        for (int minute = 0; minute < kMinutesBeforeSave; ++minute)
            driver.RunMinute();
        // Taken after the minutes have run, so records that come into being during play are
        // covered too. These replace the archive seeds of the same classes written so far.
        ArchiveRecordSeeds(game.Database());
        if (!game.SaveAs(saved)) {
            std::fprintf(stderr, "the game of %s could not be saved\n", scenario.c_str());
            return false;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the game of %s: %s\n", scenario.c_str(), e.what());
        return false;
    }
    // The game went out of scope with the block above, so the saved file is read when nothing
    // holds it any more.
    Put("game-resume", name, ReadAll(saved));
    std::remove(saved.c_str());
    return true;
}

// The force data text the editor exports from the demo, and the same with a
// title line alone and with a name holding a tab; and the force lists of a
// brigade alone and with its subordinates.
bool ForceDataTextSeeds(const std::string& demo)
{
    // Editing is prepared on a copy, which leaves the demo in the program folder as the build
    // wrote it.
    const std::string copy = fuzz::ScratchPath("force-data.hbs");
    std::error_code error;
    std::filesystem::copy_file(demo, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return false;
    // Program-wide state, put back to an empty folder below. The catch does not return, so that
    // line and the removal of the copy run after a ZRException as well.
    Win32ScenarioDocument::SetProgramFolder(fuzz::DemoProgramFolder());
    std::string text;
    try {
        Win32PlotwrightDocument document;
        document.Open(copy);
        document.PrepareForEditing();
        text = ForceDataText(*document.GetScenario());
        const ScenRealForce* top = document.GetScenario()->GetSides()[0].Get()->GetTopForce();
        // Two steps down the first branch: the first subordinate of the top force's first
        // subordinate. The demo's first side has to be at least that deep.
        const ScenRealForce* brigade = top->GetSubordinateIterator()->Get()->GetSubordinateIterator()->Get();
        Put("force-list", "unit", ForceListFileText(*BuildForceList(*brigade, false)));
        Put("force-list", "brigade", ForceListFileText(*BuildForceList(*brigade, true)));
    } catch (const ZRException& e) {
        std::fprintf(stderr, "the demo for the force data: %s\n", e.what());
    }
    Win32ScenarioDocument::SetProgramFolder("");
    std::remove(copy.c_str());
    // Also the way a ZRException ends: text was never filled, so the caller learns of the failure
    // here.
    if (text.empty())
        return false;
    Put("force-data-text", "demo", text);
    // The title is the first line, and the 2 takes its line ending with it.
    const std::size_t title = text.find("\r\n") + 2;
    Put("force-data-text", "title", text.substr(0, title));
    std::string tabbed = text;
    // Puts an extra "A" and a tab behind the first tab after the title, so the field there is
    // split in two and the row has one field too many.
    tabbed.insert(tabbed.find('\t', title) + 1, "A\t");
    // Keeps the title and the changed row and drops the rest.
    Put("force-data-text", "tab-in-name", tabbed.substr(0, tabbed.find("\r\n", title) + 2));
    return true;
}

// The demo scenario as the build writes it, and the small scenarios (the tiny
// one first: where two games give a class's archive seed, the larger wins).
bool DemoSeeds()
{
    const std::string& demo = fuzz::DemoScenarioPath();
    if (demo.empty()) {
        std::fprintf(stderr, "the demo scenario is not in the program folder\n");
        return false;
    }
    const std::string small = fuzz::ScratchPath("small.hbs");
    const std::string tiny = fuzz::ScratchPath("tiny.hbs");
    // Both files are written before the first game is opened, so a failure here leaves no half set
    // of game seeds.
    if (!WriteSmallScenario(small, kSmallGround) || !WriteSmallScenario(tiny, kTinyGround)) {
        std::fprintf(stderr, "the small scenarios could not be written\n");
        return false;
    }
    // Runs from left to right and stops at the first failure. The order counts: the demo comes
    // last of the games, so its records are the ones that stay in the archive seeds.
    const bool done = GameSeeds("tiny", tiny) && GameSeeds("small", small) && GameSeeds("demo", demo) &&
                      ForceDataTextSeeds(demo);
    std::remove(small.c_str());
    std::remove(tiny.c_str());
    return done;
}

// ---- game-date-time

void GameDateTimeSeeds()
{
    const std::pair<const char*, const char*> texts[] = {
        {"start", "D1, 00:00"}, {"spaced", " d 2 , 7 : 05 "}, {"far", "D99999999, 00:00"}, {"span", "2:03:07"}};
    // Measures the text without its terminator: "D1, 00:00" becomes nine bytes.
    for (const auto& [name, text] : texts)
        Put("game-date-time", name, Bytes(text, text + std::char_traits<char>::length(text)));
}

// ---- the test data file, its recordings, the dialog's remembered folder and
// the test-run settings

void TestingSeeds()
{
    // One temporary file is created anew for each seed. It lies in the corpus folder itself,
    // beside the target folders, and is removed after the last use.
    const std::string path = g_root + "/test-data.tmp";
    {
        // The block closes the file before it is read back; the blocks below do the same.
        TestDataFile file;
        file.Create(path, 0);
    }
    Put("test-data-file", "new", ReadAll(path));
    {
        TestDataFile file;
        file.Create(path, 0);
        TestFileEntry_Comment comment;
        comment.comment = "A comment";
        comment.stamp.year = 126;
        comment.stamp.month = 3;
        comment.stamp.day = 9;
        comment.stamp.gameDay = 2;
        file.AppendEntry(comment);
        TestFileEntry_Bug bug;
        bug.bugNumber = 3;
        bug.info = "info";
        // Five bytes of recording, which the test data target writes into its scratch folder when
        // it prints the entries.
        bug.recording = {1, 2, 3, 4, 5};
        file.AppendEntry(bug);
        TestFileEntry_Event event;
        event.eventCode = TestFileEntry_Event::kScenarioCompleted;
        event.data = 2;
        file.AppendEntry(event);
        TestFileEntry_ScenarioSettings settings;
        settings.scenarioFile = "Valmoro.hbs";
        settings.scenarioName = "Valmoro";
        settings.weather = "Historical Weather";
        settings.sides[0] = {"Allies", "Full", "Normal Supply"};
        settings.sides[1] = {"Axis", "No Reinforcements", "More Supply"};
        file.AppendEntry(settings);
    }
    Put("test-data-file", "every-kind", ReadAll(path));
    {
        // The tag must be the one fuzz_test_record_file.cpp opens with, or the seed would be
        // refused at Open.
        TestRecordFile file("HBRECORD");
        file.Create(path);
    }
    Put("test-record-file", "empty", ReadAll(path));
    {
        TestRecordFile file("HBRECORD");
        file.Create(path);
        // Records of 3, 0 and 40 bytes. The target counts four bytes more for each, 7 + 4 + 44 =
        // 55, and the empty one shows that a length of 0 does not end the reading.
        file.Append({1, 2, 3});
        file.Append({});
        file.Append(Bytes(40, 7));
    }
    Put("test-record-file", "three", ReadAll(path));
    std::remove(path.c_str());
    Put("save-location", "folder", std::string("/home/player/Halberd/Saved Games/\n"));
    Put("save-location", "relative", std::string("Scenarios\\\n"));
    Put("preferences", "defaults", FormatGamePreferences(ZRMapViewOptions(), 3, 4));
    {
        // The stored form is itself a seed, and so is the setting derived from it.
        const std::string form = MakeProtectedPassword("secret");
        Put("password-setting", "stored-form", form);
        Put("password-setting", "setting", GetPasswordSetting(form));
        Put("password-setting", "plain", std::string("k3y!xyz"));
    }
    // Arguments are divided by zero bytes, so the length is given by hand: 9 + 9 + 6 + 4 = 28. A
    // wrong number cuts the text or reads beyond it. The literal is split before 2000 because \0
    // followed by digits would be read as one octal escape.
    Put("command-line", "client", std::string("/connect\0somehost\0/port\0" "2000", 28));
    Put("command-line", "server", std::string("/server\0/resolution\0" "1280x1024\0/profileeventid\0" "42", 48));
    Put("command-line", "default", std::string("/resolution\0default", 19));
    // Names the option once with a dash and once with a slash, and the second map lies in a
    // subfolder.
    Put("map-command-line", "two-caches", std::string("-buildcache\0Valmoro.hbp\0/buildcache\0Sub/Other.hbp", 49));
    Put("map-command-line", "all-caches", std::string("/buildallcaches"));
    Put("map-command-line", "terrain", std::string("/recalcallterraintables"));
    // A path that climbs out of its folder with two steps up.
    Put("map-command-line", "climbing", std::string("/buildcache\0../../Maps/Valmoro.hbp", 34));
    // Uses the settings together, with the speed at 4, the highest that the target accepts.
    Put("test-run-settings", "full",
        std::string("scenario=Scenarios/Valmoro.hbs;minutes=120;speed=4;seed=7;paced=0;log=run.log;data=run.dat;snapshot=end.hbg"));
    // The scenario alone, with an absolute path. The other paths stay at their defaults, and the
    // target's check for steps upward skips absolute and empty ones.
    Put("test-run-settings", "least", std::string("scenario=/abs/a.hbs"));
}

// Ends with 2 for a wrong call, 1 when the seeds from the demo and the small scenarios could not
// be made, and 0 otherwise. The seeds already written stay in either case.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Before anything else, as Put builds its paths from it.
    g_root = argv[1];
    mkdir(g_root.c_str(), 0777);
    // Must come before ArchiveSeeds, which lists the registered classes and creates one object of
    // each.
    fuzz::RegisterModelClasses();
    // First, because its records are blank or small; the game records from DemoSeeds at the end
    // write over those of the same classes.
    ArchiveSeeds();
    UnitSeeds();
    SupplySeeds();
    FormationSeeds();
    PodSeeds();
    BmpSeeds();
    BmpDataSeeds();
    WaveSeeds();
    XmlSeeds();
    ZipSeeds();
    EstabImportSeeds();
    ProfileSeeds();
    WindowLayoutSeeds();
    ScenarioSideSeeds();
    ScenarioSummarySeeds();
    TaskSeeds();
    MapSourceSeeds();
    MapDocumentSeeds();
    MapScanSeeds();
    MapPatternSeeds();
    MapCacheFileSeeds();
    ScenarioSourceSeeds();
    GameDateTimeSeeds();
    TestingSeeds();
    // Last, so that the seeds needing no program folder are on disk even when the demo is not
    // there.
    return DemoSeeds() ? 0 : 1;
}
