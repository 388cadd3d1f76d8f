// Primitive assembly into one indexed batch, and when the batch is handed to the renderer.

#include "fixed_function.h"
#include "layer_queries.h"
#include "recording_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using Indices = std::vector<std::uint16_t>;

void fan(cpu_gl::FixedFunction& gl, int n) {
    gl.begin(GL_TRIANGLE_FAN);
    for (int i = 0; i < n; ++i) {
        gl.vertex(static_cast<float>(i), 0.0f, 0.0f);
    }
    gl.end();
}

// Each mode's triangles or lines, in GL's vertex order (which keeps the winding).
TEST(FixedFunctionBatching, PrimitivesIndexedInGlsOrder) {
    struct Case {
        GLenum mode;
        int vertices;
        Indices indices;
    };
    const Case cases[] = {
        {GL_TRIANGLE_FAN, 6, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}},
        {GL_POLYGON, 4, {0, 1, 2, 0, 2, 3}},
        {GL_TRIANGLES, 7, {0, 1, 2, 3, 4, 5}},  // the seventh is left over, drawn by nothing
        {GL_TRIANGLE_STRIP, 5, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {GL_QUADS, 8, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {GL_QUAD_STRIP, 6, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}},
        {GL_LINES, 5, {0, 1, 2, 3}},
        {GL_LINE_STRIP, 3, {0, 1, 1, 2}},
        {GL_LINE_LOOP, 3, {0, 1, 1, 2, 2, 0}},
        {GL_POINTS, 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RecordingRenderer renderer;
        cpu_gl::FixedFunction gl(renderer, 10, 10);
        gl.begin(c.mode);
        for (int i = 0; i < c.vertices; ++i) {
            gl.vertex(static_cast<float>(i), 0.0f, 0.0f);
        }
        gl.end();
        gl.flush();
        ASSERT_EQ(renderer.draws.size(), 1u);
        EXPECT_EQ(renderer.draws[0].vertices.size(), static_cast<std::size_t>(c.vertices));
        EXPECT_EQ(renderer.draws[0].indices, c.indices);
    }
}

TEST(FixedFunctionBatching, FansShareOneBatchWithoutRepeatedVertices) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 10, 10);
    for (int i = 0; i < 100; ++i) {
        fan(gl, 8);
    }
    EXPECT_TRUE(renderer.draws.empty());
    gl.flush();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].vertices.size(), 800u);
    EXPECT_EQ(renderer.draws[0].indices.size(), 100u * 3u * 6u);
    // The last fan's first triangle starts at its own centre.
    EXPECT_EQ(renderer.draws[0].indices[99 * 18], 99 * 8);
    // Nothing left to draw: a second flush draws nothing.
    gl.flush();
    EXPECT_EQ(renderer.draws.size(), 1u);
}

// Each change of drawing state between two fans ends the first fan's batch; the same value set
// again, or state that only changes vertices, does not.
TEST(FixedFunctionBatching, OnlyStateThatChangesPixelsEndsABatch) {
    struct Case {
        const char* name;
        std::function<void(cpu_gl::FixedFunction&)> change;
        bool ends;
    };
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const Case cases[] = {
        {"blend on", [](auto& gl) { gl.setCap(GL_BLEND, true); }, true},
        {"blend function", [](auto& gl) { gl.blendFunc(GL_SRC_ALPHA, GL_ONE); }, true},
        {"depth test", [](auto& gl) { gl.setCap(GL_DEPTH_TEST, true); }, true},
        {"depth function", [](auto& gl) { gl.depthFunc(GL_LEQUAL); }, true},
        {"depth mask", [](auto& gl) { gl.depthMask(false); }, true},
        {"cull face on", [](auto& gl) { gl.setCap(GL_CULL_FACE, true); }, true},
        {"cull face mode", [](auto& gl) { gl.cullFace(GL_FRONT); }, true},
        {"viewport", [](auto& gl) { gl.viewport(0, 0, 5, 5); }, true},
        {"primitive kind",
         [](auto& gl) {
             gl.begin(GL_LINES);
             gl.end();
         },
         true},
        {"redundant blend off", [](auto& gl) { gl.setCap(GL_BLEND, false); }, false},
        {"redundant depth mask", [](auto& gl) { gl.depthMask(true); }, false},
        {"redundant blend function", [](auto& gl) { gl.blendFunc(GL_ONE, GL_ZERO); }, false},
        {"on and off again",
         [](auto& gl) {
             gl.setCap(GL_BLEND, true);
             gl.setCap(GL_BLEND, false);
         },
         false},
        {"same viewport", [](auto& gl) { gl.viewport(0, 0, 10, 10); }, false},
        {"matrices",
         [](auto& gl) {
             gl.matrixMode(GL_PROJECTION);
             gl.perspective(60.0, 1.0, 1.0, 10.0);
             gl.matrixMode(GL_MODELVIEW);
             gl.pushMatrix();
             gl.rotate(30.0f, 0.0f, 1.0f, 0.0f);
         },
         false},
        {"lighting and material",
         [&red](auto& gl) {
             gl.setCap(GL_LIGHTING, true);
             gl.setCap(GL_LIGHT0, true);
             gl.material(GL_FRONT, GL_EMISSION, red);
             gl.normal(0.0f, 1.0f, 0.0f);
         },
         false},
        {"texturing, which never has an image", [](auto& gl) { gl.setCap(GL_TEXTURE_2D, true); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRenderer renderer;
        cpu_gl::FixedFunction gl(renderer, 10, 10);
        fan(gl, 4);
        c.change(gl);
        fan(gl, 4);
        gl.flush();
        EXPECT_EQ(renderer.draws.size(), c.ends ? 2u : 1u);
    }
}

// A primitive whose every vertex has alpha 0 (clamped from below 0 too) is left out, with its
// vertices, where blending turns a fragment of alpha 0 into no change and no depth is written;
// under any other state it is drawn. A fan with one vertex above 0 is drawn whole.
TEST(FixedFunctionBatching, PrimitivesThatChangeNoPixelLeftOut) {
    struct Case {
        const char* name;
        bool blend;
        GLenum src, dst;
        bool depthMask;
        bool leftOut;
    };
    const Case cases[] = {
        {"added", true, GL_SRC_ALPHA, GL_ONE, false, true},
        {"laid over", true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, true},
        {"blend off", false, GL_SRC_ALPHA, GL_ONE, false, false},
        {"depth written", true, GL_SRC_ALPHA, GL_ONE, true, false},
        {"source whole", true, GL_ONE, GL_ONE, false, false},
        {"destination scaled", true, GL_SRC_ALPHA, GL_SRC_COLOR, false, false},
    };
    const float unseen[4] = {1.0f, 0.5f, 0.0f, -0.5f};
    const float rim[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    const float seen[4] = {1.0f, 0.5f, 0.0f, 0.25f};
    auto fanFrom = [&](cpu_gl::FixedFunction& gl, const float* centre, float x) {
        gl.begin(GL_TRIANGLE_FAN);
        gl.material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, centre);
        gl.vertex(x, 0.0f, 0.0f);
        gl.material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rim);
        for (int i = 1; i < 8; ++i) {
            gl.vertex(x + static_cast<float>(i), 1.0f, 0.0f);
        }
        gl.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRenderer renderer;
        cpu_gl::FixedFunction gl(renderer, 10, 10);
        gl.setCap(GL_LIGHTING, true);
        gl.setCap(GL_BLEND, c.blend);
        gl.blendFunc(c.src, c.dst);
        gl.depthMask(c.depthMask);
        fanFrom(gl, unseen, 0.0f);
        fanFrom(gl, seen, 100.0f);
        fanFrom(gl, unseen, 200.0f);
        gl.flush();
        ASSERT_EQ(renderer.draws.size(), 1u);
        const cpu_gl::Batch& b = renderer.draws[0];
        EXPECT_EQ(b.vertices.size(), c.leftOut ? 8u : 24u);
        EXPECT_EQ(b.indices.size(), c.leftOut ? 18u : 54u);
        const std::uint16_t centre = c.leftOut ? 0 : 8;
        EXPECT_EQ(b.vertices[centre].x, 100.0f);
        EXPECT_EQ(b.indices[c.leftOut ? 0 : 18], centre);
        EXPECT_EQ(b.vertices[b.indices.back()].x, c.leftOut ? 107.0f : 207.0f);
    }

    // Points, and lines with both ends at alpha 0; a line with one end above 0 stays.
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 10, 10);
    gl.setCap(GL_LIGHTING, true);
    gl.setCap(GL_BLEND, true);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.depthMask(false);
    gl.material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rim);
    gl.begin(GL_POINTS);
    gl.vertex(0.0f, 0.0f, 0.0f);
    gl.end();
    gl.begin(GL_LINE_LOOP);
    gl.vertex(0.0f, 0.0f, 0.0f);
    gl.vertex(1.0f, 0.0f, 0.0f);
    gl.vertex(1.0f, 1.0f, 0.0f);
    gl.end();
    gl.flush();
    EXPECT_TRUE(renderer.draws.empty());
    gl.begin(GL_LINE_STRIP);
    gl.vertex(0.0f, 0.0f, 0.0f);
    gl.vertex(1.0f, 0.0f, 0.0f);
    gl.material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, seen);
    gl.vertex(2.0f, 0.0f, 0.0f);
    gl.end();
    gl.flush();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].indices, (Indices{1, 2}));
    EXPECT_EQ(renderer.draws[0].vertices.size(), 3u);
}

// A batch carries the state it was collected under, and a clear draws what came before it.
TEST(FixedFunctionBatching, ClearDrawsFirstAndHonoursTheDepthMask) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 10, 10);
    gl.setCap(GL_BLEND, true);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE);
    fan(gl, 3);
    gl.depthMask(false);
    gl.clearColor(0.5f, 2.0f, -1.0f, 1.0f);
    gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_TRUE(renderer.draws[0].state.blend);
    EXPECT_EQ(renderer.draws[0].state.blendDst, static_cast<GLenum>(GL_ONE));
    EXPECT_TRUE(renderer.draws[0].state.depthMask);
    ASSERT_EQ(renderer.clears.size(), 1u);
    EXPECT_FALSE(renderer.clears[0].depthMask);
    EXPECT_EQ(renderer.clears[0].colour.g, 1.0f);
    EXPECT_EQ(renderer.clears[0].colour.b, 0.0f);
}

// State calls between glBegin and glEnd are errors in GL, and ignored.
TEST(FixedFunctionBatching, StateInsideBeginEndIgnored) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 10, 10);
    gl.begin(GL_TRIANGLES);
    gl.setCap(GL_BLEND, true);
    gl.clear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < 3; ++i) {
        gl.vertex(static_cast<float>(i), 0.0f, 0.0f);
    }
    gl.end();
    gl.flush();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_FALSE(renderer.draws[0].state.blend);
    EXPECT_TRUE(renderer.clears.empty());
}

// A fan too long for 16-bit indices goes on in a fresh batch, with its centre and last vertex
// carried over, and every triangle still there.
TEST(FixedFunctionBatching, FullBatchCarriesTheFanOver) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 10, 10);
    const int n = 70000;
    gl.begin(GL_TRIANGLE_FAN);
    for (int i = 0; i < n; ++i) {
        gl.vertex(static_cast<float>(i), 1.0f, 0.0f);
    }
    gl.end();
    gl.flush();
    ASSERT_EQ(renderer.draws.size(), 2u);
    std::size_t triangles = 0;
    for (const cpu_gl::Batch& b : renderer.draws) {
        for (std::size_t t = 0; t < b.indices.size(); t += 3) {
            // Every triangle is (centre, i, i + 1).
            EXPECT_EQ(b.vertices[b.indices[t]].x, 0.0f);
            EXPECT_EQ(b.vertices[b.indices[t + 2]].x, b.vertices[b.indices[t + 1]].x + 1.0f);
        }
        triangles += b.indices.size() / 3;
    }
    EXPECT_EQ(triangles, static_cast<std::size_t>(n - 2));
}

// glBitmap: set bits become window pixels at floor(raster position - origin), rows bottom up,
// in the raster colour; the raster position then moves on by xmove.
TEST(FixedFunctionBatching, BitmapDrawsItsSetPixelsAtTheRasterPosition) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 100, 50);
    gl.setCap(GL_CULL_FACE, true);
    gl.pixelStore(GL_UNPACK_ALIGNMENT, 1);
    gl.matrixMode(GL_PROJECTION);
    gl.ortho2D(0.0, 100.0, 0.0, 50.0);
    gl.rasterPos(10.5f, 20.0f, 0.0f, 1.0f);
    // Bottom row: pixels 0-1 and 7; top row: pixel 3.
    const GLubyte glyph[2] = {0xC1, 0x10};
    gl.bitmap(8, 2, 1.0f, 2.0f, 9.0f, 0.0f, glyph);
    EXPECT_NEAR(rasterOf(gl).x, 19.5f, 1e-5f);
    gl.flush();
    ASSERT_EQ(renderer.draws.size(), 1u);
    const cpu_gl::Batch& b = renderer.draws[0];
    EXPECT_FALSE(b.state.cullFace);
    ASSERT_EQ(b.vertices.size(), 3u * 4u);
    ASSERT_EQ(b.indices.size(), 3u * 6u);
    // Back to window coordinates: x = (clip + 1) * 100 / 2.
    struct Rect {
        float x0, y0, x1, y1;
    };
    const Rect expected[3] = {{9, 18, 11, 19}, {16, 18, 17, 19}, {12, 19, 13, 20}};
    for (int q = 0; q < 3; ++q) {
        const cpu_gl::Vertex& lo = b.vertices[static_cast<std::size_t>(q * 4)];
        const cpu_gl::Vertex& hi = b.vertices[static_cast<std::size_t>(q * 4 + 2)];
        EXPECT_NEAR((lo.x + 1.0f) * 50.0f, expected[q].x0, 1e-4f);
        EXPECT_NEAR((lo.y + 1.0f) * 25.0f, expected[q].y0, 1e-4f);
        EXPECT_NEAR((hi.x + 1.0f) * 50.0f, expected[q].x1, 1e-4f);
        EXPECT_NEAR((hi.y + 1.0f) * 25.0f, expected[q].y1, 1e-4f);
        EXPECT_EQ(lo.r, 1.0f);
    }

    // Rows padded to GL's default alignment of 4 bytes.
    gl.pixelStore(GL_UNPACK_ALIGNMENT, 4);
    const GLubyte padded[8] = {0x80, 0xAA, 0xAA, 0xAA, 0x80, 0, 0, 0};
    gl.bitmap(8, 2, 0.0f, 0.0f, 0.0f, 0.0f, padded);
    gl.flush();
    EXPECT_EQ(renderer.draws.back().vertices.size(), 2u * 4u);

    // Outside the clip volume the raster position is invalid: nothing is drawn or moved.
    gl.rasterPos(500.0f, 20.0f, 0.0f, 1.0f);
    EXPECT_FALSE(rasterOf(gl).valid);
    gl.bitmap(8, 2, 0.0f, 0.0f, 9.0f, 0.0f, glyph);
    gl.flush();
    EXPECT_EQ(renderer.draws.size(), 2u);
}

}  // namespace
