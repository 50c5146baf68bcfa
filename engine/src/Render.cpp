#include "engine/Render.h"

namespace eng {

const BlendFunc BlendFunc::NORMAL{GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_};
const BlendFunc BlendFunc::ADDITIVE{GL_ONE_, GL_ONE_};
const BlendFunc BlendFunc::ERASER{GL_ZERO_, GL_ONE_MINUS_SRC_ALPHA_};

}  // namespace eng
