#pragma once
// How often each picture was decoded (files by their resolved path, in-memory
// pictures by their name), so benchmarks and tests can check that none is
// decoded twice. Only the textures' decoders write it.

#include <map>
#include <string>

namespace eng {

const std::map<std::string, int>& pictureDecodes();
void resetPictureDecodes();
void countPictureDecode(const std::string& name);

}  // namespace eng
