/*
 * Checks the byte format of the archive by storing values, comparing the bytes and reading them
 * back, and by feeding it handmade damaged input. Strings and counts have short and long forms
 * chosen by size. Objects are written with class tags and numbered as they appear, so that later
 * tags can refer back to earlier ones. Reading an object needs its class registered first, which
 * the fixture does, and bad references must end in an ArchiveError.
 */
#include "model/archive.h"
#include "model/flash_obj.h"
#include "model/register.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// An archive made without bytes is a storing one; one made from bytes reads.
Bytes Stored(const std::function<void(Archive &)> &store)
{
    Archive ar;
    store(ar);
    return ar.TakeBuffer();
}

TEST(ArchiveText, LengthPrefixForms)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. From 255 to 65533 a 0xFF and a 16-bit word follow, and from
    // 65534 on the word is 0xFFFF with a 32-bit length behind it. 65534 cannot use the word form
    // because 0xFFFE marks a wide string. 70000 is 0x11170, stored low byte first as 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto &c : cases) {
        std::string text(c.length, 'a');
        Bytes bytes = Stored([&](Archive &ar) { ar.WriteString(text); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix)
            << c.length;
        Archive in(bytes);
        EXPECT_EQ(in.ReadString(), text) << c.length;
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(ArchiveText, WideStringMarkerIsConvertedToTheCodePage)
{
    // byte 255, word 0xFFFE, then a length of 3 and three 16-bit characters.
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'A', 0x00, 0xE9, 0x00, 0xAC, 0x20};
    Archive in(bytes);
    // The euro sign, 0x20AC, is 0x80 in Windows-1252, so three wide characters become three bytes.
    EXPECT_EQ(in.ReadString(), std::string("A\xE9\x80"));
}

TEST(ArchiveCount, ShortAndLongForms)
{
    for (std::uint32_t count : {0u, 65534u, 65535u, 100000u}) {
        Bytes bytes = Stored([&](Archive &ar) { ar.WriteCount(count); });
        // 65534 is the last count that fits in two bytes; 65535 already takes six.
        EXPECT_EQ(bytes.size(), count < 65535 ? 2u : 6u);
        Archive in(bytes);
        EXPECT_EQ(in.ReadCount(), count);
    }
}

class ArchiveObjects : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelClasses(); }
};

TEST_F(ArchiveObjects, SecondObjectOfAClassCostsTwoBytes)
{
    CArrayFlashObj list;
    list.Add(std::make_unique<CFlashObj>());
    list.Add(std::make_unique<CFlashObj>());
    Bytes bytes = Stored([&](Archive &ar) { ar.WriteObject(&list); });
    // list: new class (index 1), object 2; first element: new class (3), object
    // 4; second element: class reference 0x8000 | 3.
    const Bytes expected = {
        0xFF, 0xFF, 0x00, 0x00, 0x0E, 0x00, 'C',  'A',  'r',  'r',  'a',  'y',  'F',  'l', 'a',
        's',  'h',  'O',  'b',  'j',  0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,           // int 1, count 2
        0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00, 'C',  'F',  'l',  'a',  's',  'h',  'O',  'b', 'j', // new class
        0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,                                         // int 2, version -1
        0x03, 0x80,                                                                             // class 3 again
        0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    // Classes and objects draw their numbers from one counter, hence class 1, list 2, class 3,
    // first element 4. The first element's class tag takes 15 bytes with its name, the second's
    // only two.
    EXPECT_EQ(bytes, expected);
    Archive in(bytes);
    auto back = in.ReadObjectOf<CArrayFlashObj>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 2);
}

TEST_F(ArchiveObjects, LongIndexFormsRoundTrip)
{
    // More than 32767 records, so that class references take the long form.
    CArrayFlashObj list;
    for (int i = 0; i < 40000; ++i) {
        auto element = std::make_unique<CFlashObj>();
        // A distinct version in each element shows whether order and content survive. The elements
        // are numbered from 4, so the last one gets 40003, beyond 15 bits.
        element->version = i;
        list.Add(std::move(element));
    }
    Bytes bytes = Stored([&](Archive &ar) { ar.WriteObject(&list); });
    Archive in(bytes);
    auto back = in.ReadObjectOf<CArrayFlashObj>();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 40000);
    EXPECT_EQ(back->at(39999)->version, 39999);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST_F(ArchiveObjects, BigClassTagIsRead)
{
    // word 0x7FFF then int 0x80000000 | index names a class in the long form.
    // A list of two whose second element's class reference is rewritten in
    // the long form.
    CArrayFlashObj list;
    list.Add(std::make_unique<CFlashObj>());
    list.Add(std::make_unique<CFlashObj>());
    Bytes bytes = Stored([&](Archive &ar) { ar.WriteObject(&list); });
    const Bytes shortRef = {0x03, 0x80};
    // The pair 03 80 first occurs at the second element's tag, so the search finds the right
    // place.
    auto it = std::search(bytes.begin(), bytes.end(), shortRef.begin(), shortRef.end());
    ASSERT_NE(it, bytes.end());
    std::size_t at = static_cast<std::size_t>(it - bytes.begin());
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 2);
    // Low byte first, this is the word 0x7FFF and then 0x80000003, the same class 3 in six bytes.
    const Bytes longRef = {0xFF, 0x7F, 0x03, 0x00, 0x00, 0x80};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), longRef.begin(), longRef.end());
    Archive in(bytes);
    auto back = in.ReadObjectOf<CArrayFlashObj>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 2);
}

TEST_F(ArchiveObjects, MalformedReferencesFail)
{
    struct Case {
        const char *name;
        Bytes bytes;
    };
    // Builds the tag that introduces a new class: 0xFFFF, schema, name length and name, without
    // any object data after it.
    auto header = [](const std::string &name, std::uint16_t schema = 0) {
        Bytes b = {0xFF,
                   0xFF,
                   static_cast<std::uint8_t>(schema),
                   static_cast<std::uint8_t>(schema >> 8),
                   static_cast<std::uint8_t>(name.size()),
                   static_cast<std::uint8_t>(name.size() >> 8)};
        b.insert(b.end(), name.begin(), name.end());
        return b;
    };
    // A fresh archive has numbered nothing yet, so 5 refers to nothing, either as an object or,
    // with the high bit set, as a class. CFlashObj is stored with schema 0, so 1 must be refused.
    const Case cases[] = {
        {"unknown class", header("CNoSuchClass")},   {"class name of 64 characters", header(std::string(64, 'C'))},
        {"schema mismatch", header("CFlashObj", 1)}, {"unregistered object index", {0x05, 0x00}},
        {"unregistered class index", {0x05, 0x80}},  {"cut inside the header", {0xFF, 0xFF, 0x00}},
    };
    for (const auto &c : cases) {
        Archive in(c.bytes);
        EXPECT_THROW(in.ReadObject(&CFlashObj::kClass), ArchiveError) << c.name;
    }
}

TEST_F(ArchiveObjects, WrongKindAndSharedObjectsFail)
{
    CFlashObj plain;
    Bytes bytes = Stored([&](Archive &ar) { ar.WriteObject(&plain); });
    {
        Archive in(bytes);
        // The bytes are well formed; only the wanted class differs from the stored one.
        EXPECT_THROW(in.ReadObject(&CArrayFlashObj::kClass), ArchiveError);
    }
    // A list whose second element refers back to its first: the object would
    // get two owners.
    CArrayFlashObj list;
    Bytes shared = Stored([&](Archive &ar) { ar.WriteObject(&list); });
    // An empty list ends in two 32-bit numbers, 1 and the count 0. They are cut off and replaced
    // by a body that announces two elements.
    shared.resize(shared.size() - 8); // keep the list's class header only
    const Bytes body = {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    shared.insert(shared.end(), body.begin(), body.end());
    // Stored alone, the element brings its full class name and no back references, so it can be
    // spliced in. There its class becomes number 3 and the object number 4.
    Bytes element = Stored([&](Archive &ar) { ar.WriteObject(&plain); });
    shared.insert(shared.end(), element.begin(), element.end());
    shared.push_back(0x04); // back reference to object 4
    shared.push_back(0x00);
    Archive in(shared);
    EXPECT_THROW(in.ReadObject(nullptr), ArchiveError);
}

TEST_F(ArchiveObjects, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    // A list holding a list holding a list ...
    Bytes bytes;
    const std::string name = "CArrayFlashObj";
    for (int depth = 0; depth < 100000; ++depth) {
        if (depth == 0) {
            Bytes h = {0xFF, 0xFF, 0, 0, static_cast<std::uint8_t>(name.size()), 0};
            bytes.insert(bytes.end(), h.begin(), h.end());
            bytes.insert(bytes.end(), name.begin(), name.end());
        } else {
            // 0x8001 refers to class 1, the list class named at depth 0.
            bytes.push_back(0x01);
            bytes.push_back(0x80);
        }
        // Each list announces one element, and that element is the next list, so reading goes one
        // level deeper every time. The reader has to give up with an exception before its stack
        // runs out.
        const Bytes body = {1, 0, 0, 0, 1, 0, 0, 0};
        bytes.insert(bytes.end(), body.begin(), body.end());
    }
    Archive in(bytes);
    EXPECT_THROW(in.ReadObject(nullptr), ArchiveError);
}

TEST(FlashObjPart, OlderSchemaKeepsVersionUnassigned)
{
    // The first number is the schema. Schema 1 has no version after it, so the field keeps -1;
    // schema 2 is followed by the version, here 7.
    const Bytes schema1 = {0x01, 0x00, 0x00, 0x00};
    CFlashObj obj;
    Archive in(schema1);
    obj.Serialize(in);
    EXPECT_EQ(obj.version, -1);

    const Bytes schema2 = {0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00};
    Archive in2(schema2);
    obj.Serialize(in2);
    EXPECT_EQ(obj.version, 7);
}

} // namespace
} // namespace quarnel
