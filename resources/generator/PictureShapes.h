#pragma once
// The shape library of the placeholder pictures. Each shape fills the whole
// picture box (W x H, y down) and leaves the label to the caller.

#include <functional>
#include <map>
#include <string>

#include "resources/generator/PictureDrawer.h"
#include "resources/generator/Raster.h"

namespace res {

using ShapeFunction = std::function<void(Raster&, const PictureLook&)>;

// Shape name -> drawing function.
const std::map<std::string, ShapeFunction>& pictureShapes();

}  // namespace res
