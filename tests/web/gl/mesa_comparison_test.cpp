// The layer's lit, transformed vertices and raster positions against Mesa's, for the same calls:
// the probe runs the shared cases through the real GL in a private Xvfb server.

#include "child_process.h"
#include "fixed_function.h"
#include "layer_queries.h"
#include "lighting_cases.h"
#include "recording_renderer.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Window x, y, z and RGBA of each case; empty where nothing is drawn.
using Result = std::vector<float>;

// Runs one case on a fresh layer and recorder, so nothing carries over from the case before. The
// result is either empty or seven floats, in the order the probe prints them: window x, y, z, then
// RGBA. The calls and their order mirror the probe's loop, so a change here needs the same change
// there.
Result throughLayer(const lighting_cases::Case& c) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, lighting_cases::kWindow, lighting_cases::kWindow);
    gl.setCap(GL_LIGHTING, true);
    gl.setCap(GL_LIGHT0, true);
    gl.matrixMode(GL_PROJECTION);
    gl.perspective(60.0, 1.0, 1.0, 100.0);
    gl.matrixMode(GL_MODELVIEW);
    // GL transforms a light's position and spot direction by the modelview matrix current at the
    // call. Both are set before the translate, rotate and scale below, so they stay in eye space
    // instead of moving with the vertex.
    gl.light(GL_LIGHT0, GL_POSITION, c.lightPosition);
    gl.light(GL_LIGHT0, GL_AMBIENT, c.lightAmbient);
    gl.light(GL_LIGHT0, GL_DIFFUSE, c.lightDiffuse);
    gl.light(GL_LIGHT0, GL_SPECULAR, c.lightSpecular);
    gl.lightScalar(GL_LIGHT0, GL_CONSTANT_ATTENUATION, c.attenuation[0]);
    gl.lightScalar(GL_LIGHT0, GL_LINEAR_ATTENUATION, c.attenuation[1]);
    gl.lightScalar(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, c.attenuation[2]);
    gl.light(GL_LIGHT0, GL_SPOT_DIRECTION, c.spotDirection);
    gl.lightScalar(GL_LIGHT0, GL_SPOT_EXPONENT, c.spotExponent);
    gl.lightScalar(GL_LIGHT0, GL_SPOT_CUTOFF, c.spotCutoff);
    gl.lightModel(GL_LIGHT_MODEL_LOCAL_VIEWER, c.localViewer);
    gl.translate(c.translate[0], c.translate[1], c.translate[2]);
    gl.rotate(c.rotate[0], c.rotate[1], c.rotate[2], c.rotate[3]);
    gl.scale(c.scale[0], c.scale[1], c.scale[2]);
    gl.material(GL_FRONT, GL_AMBIENT, c.ambient);
    gl.material(GL_FRONT, GL_DIFFUSE, c.diffuse);
    gl.material(GL_FRONT, GL_SPECULAR, c.specular);
    gl.material(GL_FRONT, GL_EMISSION, c.emission);
    gl.material(GL_FRONT, GL_SHININESS, &c.shininess);
    gl.normal(c.normal[0], c.normal[1], c.normal[2]);
    if (c.raster) {
        // z = 0 and w = 1 are what glRasterPos2f implies in the probe, so the case's third vertex
        // component plays no part here.
        gl.rasterPos(c.vertex[0], c.vertex[1], 0.0f, 1.0f);
        const RasterPosition r = rasterOf(gl);
        if (!r.valid) {
            return {};
        }
        return {r.x, r.y, r.z, r.colour.r, r.colour.g, r.colour.b, r.colour.a};
    }
    gl.begin(GL_POINTS);
    gl.vertex(c.vertex[0], c.vertex[1], c.vertex[2]);
    gl.end();
    gl.flush();
    // at() throws if no batch or vertex was recorded, which fails the test instead of reading past
    // the end.
    const cpu_gl::Vertex& v = renderer.draws.at(0).vertices.at(0);
    // Inside the clip volume only, as feedback mode reports.
    if (std::fabs(v.x) > v.w || std::fabs(v.y) > v.w || std::fabs(v.z) > v.w) {
        return {};
    }
    // Clip coordinates become window ones: x / w = 0.5 gives 1.5 * half, three quarters of the way
    // across, and z / w = 0 gives depth 0.5. The check above has already turned away negative w,
    // since no absolute value is below it.
    const float half = lighting_cases::kWindow / 2.0f;
    return {(v.x / v.w + 1.0f) * half,
            (v.y / v.w + 1.0f) * half,
            (v.z / v.w + 1.0f) / 2.0f,
            v.r,
            v.g,
            v.b,
            v.a};
}

// Returns one Result per line of the probe's output, in case order. Without Xvfb or after a
// timeout the list is empty, which the caller's size check catches.
std::vector<Result> throughMesa() {
    const std::string xvfb = e2e::XServer::findExecutable();
    if (xvfb.empty()) {
        return {};
    }
    const std::string dir = GL_FIXED_FUNCTION_TEST_OUTPUT_DIR;
    e2e::XServer server(xvfb, dir + "/mesa_probe_xvfb.log");
    e2e::ChildOptions options;
    options.argv = {MESA_LIGHTING_PROBE_PATH};
    options.display = server.display();
    options.stdoutPath = dir + "/mesa_probe.out";
    options.stderrPath = dir + "/mesa_probe.err";
    // Under the sanitizers, what the GL driver keeps until exit is no fault of the probe's.
    options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
    const pid_t pid = e2e::spawnChild(options);
    int status = 0;
    if (!e2e::waitForChild(pid, std::chrono::seconds(60), &status)) {
        e2e::endChild(pid);
        ADD_FAILURE() << "the probe did not finish";
        return {};
    }
    // An EXPECT, because gtest's ASSERT macros need a function returning void. A bad exit is
    // recorded and whatever was printed is still parsed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<Result> results;
    std::ifstream in(options.stdoutPath);
    for (std::string line; std::getline(in, line);) {
        Result r;
        // A "none" line still adds an empty Result, so the index in the list stays equal to the
        // case number.
        if (line != "none") {
            std::istringstream fields(line);
            for (float f; fields >> f;) {
                r.push_back(f);
            }
        }
        results.push_back(r);
    }
    return results;
}

TEST(FixedFunctionMesaComparison, LitVerticesAndRasterPositionsEqualMesas) {
    // Checked before throughMesa, whose empty list would otherwise fail the size assertion on a
    // machine that merely lacks Xvfb.
    if (e2e::XServer::findExecutable().empty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::vector<Result> mesa = throughMesa();
    // Fatal, since the loop indexes mesa by case number without a bounds check.
    ASSERT_EQ(mesa.size(), static_cast<std::size_t>(lighting_cases::kCount));
    lighting_cases::Generator cases;
    int compared = 0;
    int disagreed = 0;
    for (int k = 0; k < lighting_cases::kCount; ++k) {
        // Drawn once per pass, ahead of the continue below, to keep this generator in step with
        // the probe's. The comparison relies on both yielding the same sequence.
        const lighting_cases::Case c = cases.next();
        const Result layer = throughLayer(c);
        const Result& reference = mesa[static_cast<std::size_t>(k)];
        // A point right on the clip volume's edge may fall either way.
        if (layer.empty() != reference.empty()) {
            ++disagreed;
            continue;
        }
        SCOPED_TRACE(k);
        for (std::size_t i = 0; i < layer.size() && i < reference.size(); ++i) {
            // Values 0 to 2 are window coordinates and get the wider tolerance; 3 to 6 are colour
            // components.
            EXPECT_NEAR(layer[i], reference[i], i < 3 ? 1e-4f : 2e-5f) << "value " << i;
        }
        compared += layer.empty() ? 0 : 1;
    }
    // Most cases land in view; far fewer would mean the table no longer tests much.
    EXPECT_GT(compared, lighting_cases::kCount * 2 / 3);
    // Integer division allows one disagreement per 200 cases: 1000 cases would allow 5, and fewer
    // than 200 none.
    EXPECT_LE(disagreed, lighting_cases::kCount / 200);
}

}  // namespace
