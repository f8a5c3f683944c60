#pragma once
// The mapping between the design space (points, y up) and an output (pixels, y down).
//   ExactFit: each axis is stretched on its own, so the whole output is covered whatever its shape
//   (the phone's policy).
//   ShowAll: one scale for both axes, the largest that shows the whole design area; the area is
//   centred and the rest of the output is left to bars (the desktop window's policy).
// Touches map back through the same transform, so a click lands on what is drawn under it.
#include <algorithm>

#include "engine/Geometry.h"

namespace engine::sdl {

enum class FitPolicy { ExactFit, ShowAll };

class DesignSpace {
public:
    DesignSpace(Size design, Size output, FitPolicy policy = FitPolicy::ExactFit)
        : m_design(design)
        , m_output(output)
        , m_policy(policy)
    {
        if (m_design.width <= 0 || m_design.height <= 0) {
            return;
        }
        m_scaleX = m_output.width / m_design.width;
        m_scaleY = m_output.height / m_design.height;
        if (m_policy == FitPolicy::ShowAll) {
            m_scaleX = m_scaleY = std::max(0.0f, std::min(m_scaleX, m_scaleY));
            m_offset = {
                (m_output.width - m_design.width * m_scaleX) / 2, (m_output.height - m_design.height * m_scaleY) / 2};
        }
    }

    Size design() const { return m_design; }
    Size output() const { return m_output; }
    FitPolicy policy() const { return m_policy; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    // The part of the output the design area covers (x, y from the output's top left).
    Rect viewport() const { return {m_offset.x, m_offset.y, m_design.width * m_scaleX, m_design.height * m_scaleY}; }

    Vec2 toOutput(Vec2 designPoint) const
    {
        return {m_offset.x + designPoint.x * m_scaleX, m_offset.y + (m_design.height - designPoint.y) * m_scaleY};
    }
    // An output point (a mouse position, say) back into design points; a point in a bar lands
    // outside 0..width or 0..height, where nothing is.
    Vec2 toDesign(Vec2 outputPoint) const
    {
        const float x = m_scaleX > 0 ? (outputPoint.x - m_offset.x) / m_scaleX : 0;
        const float y = m_scaleY > 0 ? m_design.height - (outputPoint.y - m_offset.y) / m_scaleY : 0;
        return {x, y};
    }

private:
    Size m_design;
    Size m_output;
    FitPolicy m_policy;
    float m_scaleX = 0;
    float m_scaleY = 0;
    Vec2 m_offset;
};

} // namespace engine::sdl
