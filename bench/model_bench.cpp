// Reading a large OBJ through the models library against tinyobjloader alone, and writing a
// cloth-sized model, which the cloth's export does once per exported frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <filesystem>
#include <fstream>
#include <string>

#include <tiny_obj_loader.h>

#include "fixed_iterations.h"
#include "obj_reader.h"
#include "obj_writer.h"

namespace {

// A side x side grid of cells, two triangles each, with a texture coordinate and a normal per
// point: side 708 gives 1,002,528 triangles.
models::Model grid(int side) {
    models::Model m;
    const int points = side + 1;
    for (int r = 0; r < points; ++r) {
        for (int c = 0; c < points; ++c) {
            // The height runs from 0 to 0.208 (16 * 0.013) in an uneven pattern, so the numbers in
            // the file vary in their digits.
            m.positions.push_back({c * 0.37f, r * -0.41f, 0.013f * float((r * c) % 17)});
            m.normals.push_back({0.0f, 0.6f, -0.8f});
            // Dividing by side, not by points, puts the last row and column at exactly 1; side
            // must be above 0.
            m.texCoords.push_back({c / float(side), r / float(side)});
        }
    }
    m.materials = {models::Material{"cloth", {0, 0, 0.8f}, {0, 0, 0.8f}, {0, 0, 0}, 0, 1, ""},
                   models::Material{"burning", {0, 0, 0.8f}, {0, 0, 0.8f}, {0, 0, 0}, 0, 0.1f, ""}};
    models::Group group{"cloth", {}};
    // Each point pushed one position, one normal and one texture coordinate, so the same index is
    // right for all three.
    const auto corner = [](int i) { return models::Corner{i, i, i}; };
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            // A row holds `points` entries, so adding `points` moves one row on. With side 19, the
            // cell at r 1, c 2 has i = 22, and its triangles are 22, 42, 43 and 22, 43, 23.
            const int i = r * points + c;
            // An index into m.materials above. Every seventh diagonal of cells takes material 1,
            // so the material changes many times along a row of a large grid and not just once in
            // the model.
            const int material = (r + c) % 7 == 0 ? 1 : 0;
            group.triangles.push_back(
                {{corner(i), corner(i + points), corner(i + points + 1)}, material});
            group.triangles.push_back(
                {{corner(i), corner(i + points + 1), corner(i + 1)}, material});
        }
    }
    m.groups = {group};
    return m;
}

// The million-triangle model, written once into the temporary folder and removed at exit.
class LargeModelFile {
public:
    LargeModelFile() {
        // The random number keeps runs at the same time from sharing a folder, which the
        // destructor of either would remove with all its contents.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("model-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        folder_ = folder.string();
        path_ = (folder / "grid.obj").string();
        models::writeModel(grid(708), path_);
    }
    ~LargeModelFile() {
        // With an error_code, a failed removal is reported there and not thrown, since an
        // exception leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

const std::string& largeModelPath() {
    // Written on the first call and then shared by both read benchmarks, which call this before
    // their timed loops, so the writing is not measured and a run without them skips it.
    static LargeModelFile file;
    return file.path();
}

void BM_ReadModel(benchmark::State& state) {
    const std::string& path = largeModelPath();
    std::size_t triangles = 0;
    for (auto _ : state) {
        // The error text and the model are local to the iteration, so its time includes freeing
        // the model.
        std::string error;
        const std::optional<models::Model> model = models::readModel(path, &error);
        if (!model) {
            // SkipWithError only marks the run as failed; the return is what leaves the loop.
            state.SkipWithError(error.c_str());
            return;
        }
        triangles = model->triangleCount();
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_ReadModel)->Unit(benchmark::kMillisecond)->Apply(fixedIterationsFromEnvironment);

// tinyobjloader alone, as the library calls it: the same file, triangulated, materials read.
void BM_ReadTinyobjAlone(benchmark::State& state) {
    const std::string& path = largeModelPath();
    const std::string folder = std::filesystem::path(path).parent_path().string() + "/";
    std::size_t triangles = 0;
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warnings;
        std::string errors;
        // The two flags turn triangulation on and the fallback to default vertex colours off.
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, path.c_str(),
                              folder.c_str(), true, false)) {
            state.SkipWithError(errors.c_str());
            return;
        }
        // Starts again in each iteration, so the counter shows the triangles of one read and not a
        // sum over all of them.
        triangles = 0;
        for (const tinyobj::shape_t& s : shapes) {
            // There is one entry per face, and triangulation makes each face a triangle, so this
            // count compares with the one from BM_ReadModel.
            triangles += s.mesh.num_face_vertices.size();
        }
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_ReadTinyobjAlone)
    ->Unit(benchmark::kMillisecond)
    ->Apply(fixedIterationsFromEnvironment);

// The cloth's size: 20 x 20 points, 722 triangles.
void BM_WriteClothText(benchmark::State& state) {
    const models::Model cloth = grid(19);
    for (auto _ : state) {
        // Keeps the compiler from dropping a text that nothing reads. Both texts stay in memory,
        // so this times the formatting without the file work of BM_WriteClothFiles.
        benchmark::DoNotOptimize(models::objText(cloth, "cloth.mtl"));
        benchmark::DoNotOptimize(models::mtlText(cloth));
    }
}
BENCHMARK(BM_WriteClothText)->Unit(benchmark::kMicrosecond)->Apply(fixedIterationsFromEnvironment);

void BM_WriteClothFiles(benchmark::State& state) {
    const models::Model cloth = grid(19);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("model-bench-cloth-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "cloth.obj").string();
    for (auto _ : state) {
        if (!models::writeModel(cloth, path)) {
            state.SkipWithError("cannot write the cloth");
            // A break and not a return, so that the folder is still removed below.
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_WriteClothFiles)->Unit(benchmark::kMicrosecond)->Apply(fixedIterationsFromEnvironment);

}  // namespace
