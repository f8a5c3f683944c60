#pragma once
// The exact-fit mapping between the design space (points, y up) and an output (pixels, y down):
// each axis is stretched on its own, so the whole output is covered whatever its shape.
#include "engine/Geometry.h"

namespace engine::sdl {

class DesignSpace {
public:
    DesignSpace(Size design, Size output)
        : m_design(design)
        , m_output(output)
    {
    }

    Size design() const { return m_design; }
    Size output() const { return m_output; }
    float scaleX() const { return m_design.width > 0 ? m_output.width / m_design.width : 0; }
    float scaleY() const { return m_design.height > 0 ? m_output.height / m_design.height : 0; }

    Vec2 toOutput(Vec2 designPoint) const
    {
        return {designPoint.x * scaleX(), (m_design.height - designPoint.y) * scaleY()};
    }
    // An output point (a mouse position, say) back into design points.
    Vec2 toDesign(Vec2 outputPoint) const
    {
        const float x = scaleX() > 0 ? outputPoint.x / scaleX() : 0;
        const float y = scaleY() > 0 ? m_design.height - outputPoint.y / scaleY() : 0;
        return {x, y};
    }

private:
    Size m_design;
    Size m_output;
};

} // namespace engine::sdl
