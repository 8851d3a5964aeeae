/*
 * Writes small images to PNG in a test world's save folder, reads them back and compares size and
 * pixels, then checks that failed saves and loads return false with a telling error text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/ImageFile.h"
#include "support/TestWorld.h"

using namespace Engine;

TEST(ImageFile, PngRoundTripKeepsEveryPixelAndRowOrder) {
  Testing::TestWorld world;
  Image img(3, 2);
  // The two marked corners lie diagonally opposite, so a flip along either axis would change the
  // pixels.
  img.SetPixel(0, 0, 255, 0, 0, 255);    // top left
  img.SetPixel(2, 1, 0, 0, 255, 128);    // bottom right, half transparent
  std::string path = world.SaveDir() + "/shot.png", error;
  ASSERT_TRUE(ImageFile::SavePng(img, path, error)) << error;
  Image back;
  ASSERT_TRUE(ImageFile::LoadPng(path, back, error)) << error;
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(back.Height(), 2);
  EXPECT_EQ(back.Pixels(), img.Pixels());
}

TEST(ImageFile, FailuresNameTheFile) {
  Testing::TestWorld world;
  std::string error;
  Image img(2, 2);
  EXPECT_FALSE(ImageFile::SavePng(img, world.SaveDir() + "/no/such/folder/a.png", error));
  EXPECT_NE(error.find("no/such/folder/a.png"), std::string::npos) << error;
  EXPECT_FALSE(ImageFile::SavePng(Image(), world.SaveDir() + "/empty.png", error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
  std::string bad = world.SaveDir() + "/bad.png";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadPng opens it.
  std::ofstream(bad) << "not a png";
  Image out;
  EXPECT_FALSE(ImageFile::LoadPng(bad, out, error));
  EXPECT_NE(error.find(bad), std::string::npos) << error;
}
