/*
 * Builds the tests' models in memory and gives tests a folder on disk to put files in. Each model
 * fills flat lists of positions, normals, texture coordinates and materials, and its groups hold
 * triangles whose corners are zero-based indices into those lists, with -1 for none. The indices
 * are written by hand or computed from the grid, so changing a list means changing the corners
 * that point into it. ScratchFolder makes its folder on construction, write() fills it, and
 * destruction removes it, so paths from it are good only while the object lives.
 */
#include "model_fixtures.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace model_fixtures {

using models::Corner;
using models::Group;
using models::Material;
using models::Model;
using models::Triangle;

Model triangle() {
    Model m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.groups = {Group{"", {Triangle{{Corner{0}, Corner{1}, Corner{2}}, -1}}}};
    return m;
}

Model quad() {
    Model m;
    m.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m.normals = {{0, 0, 1}};
    m.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The arguments are position, normal and texture coordinate: each corner has its own position
    // and coordinate, while all share normal 0.
    const auto c = [](int i) { return Corner{i, 0, i}; };
    m.groups = {
        Group{"square", {Triangle{{c(0), c(1), c(2)}, -1}, Triangle{{c(0), c(2), c(3)}, -1}}}};
    return m;
}

Model cloth() {
    constexpr int kSide = 20;
    Model m;
    Material blue{"cloth", {0, 0, 0.8f}, {0, 0, 0.8f}, {0, 0, 0}, 0, 1, ""};
    Material burning = blue;
    burning.name = "burning";
    burning.dissolve = 0.1f;
    m.materials = {blue, burning};
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            // Uneven values, so that the written numbers need all their digits.
            m.positions.push_back({c * 1.0f + 0.013f * r, -r * 0.97f, 0.31f * float(c % 3)});
            m.normals.push_back({0.0f, 0.6f, -0.8f});
            m.texCoords.push_back({c * 0.05f, (19 - r) * 0.05f});
        }
    }
    Group group{"cloth", {}};
    const auto corner = [](int i) { return Corner{i, i, i}; };
    // Stops one short of the last row and column because each cell also uses the next ones: 19 x
    // 19 cells give 722 triangles.
    for (int r = 0; r < kSide - 1; ++r) {
        for (int c = 0; c < kSide - 1; ++c) {
            // Points are stored row by row. For r = 1 and c = 2 this is 22, with 42 below it, 43
            // below and to the right, and 23 to the right.
            const int i = r * kSide + c;
            // Gives diagonal stripes of burning cells, so the material changes many times within
            // one group. Cell (0, 0) is one of them.
            const int material = (r + c) % 7 == 0 ? 1 : 0;
            group.triangles.push_back(
                Triangle{{corner(i), corner(i + kSide), corner(i + kSide + 1)}, material});
            group.triangles.push_back(
                Triangle{{corner(i), corner(i + kSide + 1), corner(i + 1)}, material});
        }
    }
    // The reader gives a triangle's material as its group's run of materials: the first triangle
    // must have one, since OBJ cannot go back to none.
    m.groups = {group};
    return m;
}

Model twoMaterials() {
    Model m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
    m.texCoords = {{0, 0}, {2, 0}, {2, 2}};
    m.normals = {{0, 0, 1}, {1, 0, 0}};
    m.materials = {Material{"wood",
                            {0.1f, 0.1f, 0.1f},
                            {0.6f, 0.4f, 0.2f},
                            {0.5f, 0.5f, 0.5f},
                            32,
                            1,
                            "textures/wood.png"},
                   Material{"glass", {0, 0, 0}, {0.2f, 0.3f, 0.9f}, {1, 1, 1}, 96, 0.25f, ""}};
    // The material changes inside "top" and goes back to wood in "side", so drawing in order needs
    // three runs. The corners of "side" name only a position, which leaves the face's normal to be
    // worked out.
    m.groups = {Group{"top",
                      {Triangle{{Corner{0, 0, 0}, Corner{1, 0, 1}, Corner{2, 0, 2}}, 0},
                       Triangle{{Corner{0, 1, -1}, Corner{2, 1, -1}, Corner{3, 1, -1}}, 1}}},
                Group{"side", {Triangle{{Corner{0}, Corner{1}, Corner{4}}, 0}}}};
    return m;
}

ScratchFolder::ScratchFolder() {
    // Tells apart folders made by one process within the same clock tick; it is atomic so that
    // threads cannot draw the same number.
    static std::atomic<int> count{0};
    namespace fs = std::filesystem;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path folder = fs::temp_directory_path() / ("models-test-" + std::to_string(stamp) +
                                                         "-" + std::to_string(count++));
    fs::create_directories(folder);
    path_ = folder.string();
}

ScratchFolder::~ScratchFolder() {
    // With an error code, remove_all reports a failed removal here instead of throwing out of the
    // destructor, which would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string path = file(name);
    // The name may hold folders of its own, such as "textures/wood.png", and opening a file does
    // not create them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps line ends and image bytes exactly as given; an existing file of that name
    // is replaced.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

}  // namespace model_fixtures
