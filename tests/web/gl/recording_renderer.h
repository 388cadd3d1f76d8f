#pragma once

// A renderer that keeps a copy of every batch and clear it is handed, for the tests.

#include "fixed_function.h"

#include <vector>

struct RecordingRenderer : webgl::Renderer {
    struct Clear {
        GLbitfield mask;
        webgl::Colour colour;
        float depth;
        bool depthMask;
    };
    std::vector<webgl::Batch> draws;
    std::vector<Clear> clears;

    void draw(const webgl::Batch& batch) override { draws.push_back(batch); }
    void clear(GLbitfield mask, const webgl::Colour& colour, float depth,
               const webgl::DrawState& state) override {
        clears.push_back({mask, colour, depth, state.depthMask});
    }
};
