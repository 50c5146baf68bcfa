/*
 * Merges both shape families into one table on first use; initialisation of the static is
 * thread-safe, so drawing threads can share it.
 */
#include "resources/generator/PictureShapes.h"

#include "resources/generator/Pen.h"

namespace res {

const std::map<std::string, ShapeFunction>& pictureShapes() {
    static const std::map<std::string, ShapeFunction> shapes = [] {
        std::map<std::string, ShapeFunction> all;
        addUiShapes(all);
        addKitchenShapes(all);
        return all;
    }();
    return shapes;
}

}  // namespace res
