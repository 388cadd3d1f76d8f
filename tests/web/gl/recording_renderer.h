#pragma once

// A renderer that keeps a copy of every batch and clear it is handed, and the textures it is told
// are gone, for the tests.

#include "fixed_function.h"

#include <vector>

struct RecordingRenderer : cpu_gl::Renderer {
    struct Clear {
        GLbitfield mask;
        cpu_gl::Colour colour;
        float depth;
        bool depthMask;
    };
    std::vector<cpu_gl::Batch> draws;
    std::vector<Clear> clears;
    std::vector<std::uint64_t> deletedTextures;

    void draw(const cpu_gl::Batch& batch) override { draws.push_back(batch); }
    void clear(GLbitfield mask, const cpu_gl::Colour& colour, float depth,
               const cpu_gl::DrawState& state) override {
        clears.push_back({mask, colour, depth, state.depthMask});
    }
    void textureDeleted(std::uint64_t id) override { deletedTextures.push_back(id); }
};
