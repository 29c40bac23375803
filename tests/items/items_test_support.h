#pragma once
// Small builders shared by the land tile and gear tests.

#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_tiledata.h"
#include "imaging/image_file.h"
#include "imaging/picture.h"
#include "model/archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace quarnel::test {

// A picture of w x h with a red pixel at (x, x) for x < min(w, h) and black
// elsewhere.
inline Picture DiagonalPicture(int w, int h, Rgb colour = Rgb{255, 0, 0})
{
    Picture p(w, h);
    p.FillBlack();
    for (int x = 0; x < w && x < h; ++x) p.SetPixel(x, x, colour);
    return p;
}

// Gives an art or gump block the encoded form of picture, unlocked.
template <class Block> void GivePicture(Block &block, const Picture &picture)
{
    ASSERT_TRUE(quarnel::GivePicture(block, picture).ok());
    block.Unlock();
}

// Gives a tiledata block a committed record.
inline void GiveTileData(CBlockTileData &block, const std::string &name, std::uint32_t flags, std::uint16_t anim = 0)
{
    BlockLock lock(block);
    ASSERT_TRUE(lock.ok());
    block.SetName(name);
    block.SetFlags(flags);
    block.animation = anim;
    block.height = 7;
    block.weight = 255;
    ASSERT_TRUE(lock.Commit().ok());
}

inline void WriteBmp(const std::filesystem::path &path, const Picture &picture)
{
    ASSERT_TRUE(SavePicture(picture, path, ImageFormat::Bmp).ok()) << path;
}

// Object record round trip through the project archive.
template <class T> std::unique_ptr<T> RoundTrip(T &object, Bytes *stored = nullptr)
{
    Archive out;
    out.WriteObject(&object);
    Bytes bytes = out.TakeBuffer();
    if (stored) *stored = bytes;
    Archive in(bytes);
    auto back = in.ReadObjectOf<T>();
    EXPECT_EQ(in.Remaining(), 0u);
    return back;
}

} // namespace quarnel::test
