// A bounded corpus run over the reader and the image loader: valid files, each mutated a few
// thousand times in ways that break them (bytes changed, numbers swapped for hostile ones, cut
// short, pieces repeated). Every result is either a sound model or image, or one error; under
// the sanitize preset a read outside a buffer stops the run. The counts, not a clock, bound it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "fp_traps.h"
#include "image_loader.h"
#include "model_fixtures.h"
#include "obj_reader.h"
#include "obj_writer.h"
#include "test_images.h"

namespace {

using models::Model;

// EMBER_FUZZ_MUTATIONS raises the count for a long run by hand.
const int kMutationsPerSeed = [] {
    const char* set = std::getenv("EMBER_FUZZ_MUTATIONS");
    return set ? std::max(1, std::atoi(set)) : 1500;
}();

const char* const kTokens[] = {"-1",         "0",
                               "4294967297", "-2147483648",
                               "nan",        "inf",
                               "1e39",       "/",
                               "//",         " ",
                               "\n",         "\r\n",
                               "f ",         "v ",
                               "vn ",        "vt ",
                               "g",          "usemtl m\n",
                               "\\",         "\t",
                               "#",          "mtllib m.mtl\n"};

std::string mutate(const std::string& seed, std::mt19937& random) {
    std::string s = seed;
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = s.empty() ? 0 : random() % s.size();
        switch (random() % 6) {
            case 0:  // a byte changed
                if (!s.empty()) {
                    s[at] = static_cast<char>(random() % 256);
                }
                break;
            case 1:  // a hostile token put in
                s.insert(at, kTokens[random() % (sizeof kTokens / sizeof *kTokens)]);
                break;
            case 2:  // cut short
                s.resize(at);
                break;
            case 3:  // a piece removed
                s.erase(at, random() % 16);
                break;
            case 4:  // a piece repeated
                s.insert(at, s.substr(at, random() % 64));
                break;
            default:  // a number made long
                s.insert(at, std::string(random() % 40, '9'));
                break;
        }
    }
    return s;
}

// Every index in range and every number finite: what drawing relies on.
bool sound(const Model& m) {
    const auto finite = [](const auto& list) {
        for (const auto& item : list) {
            for (float v : item) {
                if (!std::isfinite(v)) {
                    return false;
                }
            }
        }
        return true;
    };
    const auto in = [](int i, std::size_t n, bool optional) {
        return (optional && i == -1) || (i >= 0 && std::size_t(i) < n);
    };
    if (!finite(m.positions) || !finite(m.normals) || !finite(m.texCoords)) {
        return false;
    }
    for (const models::Group& g : m.groups) {
        for (const models::Triangle& t : g.triangles) {
            if (!in(t.material, m.materials.size(), true)) {
                return false;
            }
            for (const models::Corner& c : t.corners) {
                if (!in(c.position, m.positions.size(), false) ||
                    !in(c.normal, m.normals.size(), true) ||
                    !in(c.texCoord, m.texCoords.size(), true)) {
                    return false;
                }
            }
        }
    }
    return true;
}

void expectOneLineError(const std::string& error) {
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(ModelFuzz, ObjTextGivesASoundModelOrOneError) {
    // Numbers beyond a float become infinities inside tinyobj; the reader refuses them.
    FpTrapsOff overflowAllowed;
    model_fixtures::ScratchFolder folder;
    folder.write("m.mtl", models::mtlText(model_fixtures::twoMaterials()));
    const std::string seeds[] = {
        models::objText(model_fixtures::quad(), "m.mtl"),
        models::objText(model_fixtures::twoMaterials(), "m.mtl"),
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 2 0\nvt 0 0\nvn 0 0 1\n"
        "g a\nf 1/1/1 2/1/1 3/1/1 4/1/1 5/1/1\ng b\nf -1 -2 -3 -4\n",
    };
    std::mt19937 random(29);
    int models = 0;
    for (const std::string& seed : seeds) {
        for (int i = 0; i < kMutationsPerSeed; ++i) {
            const std::string text = mutate(seed, random);
            std::string error;
            const std::optional<Model> model = models::readModelText(text, folder.path(), &error);
            if (model) {
                ++models;
                EXPECT_TRUE(sound(*model)) << text;
            } else {
                expectOneLineError(error);
            }
        }
    }
    // Not all mutations break a model: the run goes through both ways.
    EXPECT_GT(models, 0);
}

TEST(ModelFuzz, MtlTextGivesASoundModelOrOneError) {
    FpTrapsOff overflowAllowed;
    model_fixtures::ScratchFolder folder;
    const Model model = model_fixtures::twoMaterials();
    const std::string obj = models::objText(model, "m.mtl");
    const std::string seed = models::mtlText(model);
    std::mt19937 random(2929);
    // Fewer: each one is a file written.
    for (int i = 0; i < kMutationsPerSeed / 3; ++i) {
        folder.write("m.mtl", mutate(seed, random));
        std::string error;
        const std::optional<Model> read = models::readModelText(obj, folder.path(), &error);
        if (read) {
            EXPECT_TRUE(sound(*read));
        } else {
            expectOneLineError(error);
        }
    }
}

TEST(ModelFuzz, ImagesGiveWholeImagesOrOneError) {
    const char* const formats[] = {"png", "bmp", "tga", "jpg"};
    std::mt19937 random(929);
    for (const char* format : formats) {
        const std::string seed = test_images::encode(format, 5, 4);
        for (int i = 0; i < kMutationsPerSeed; ++i) {
            const std::string bytes = mutate(seed, random);
            std::string error;
            const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
            const std::optional<models::Image> image =
                models::decodeImage(data, bytes.size(), &error);
            if (image) {
                EXPECT_GT(image->width, 0);
                EXPECT_LE(image->width, models::kMaxImageSide);
                EXPECT_LE(image->height, models::kMaxImageSide);
                EXPECT_EQ(image->rgba.size(), std::size_t(image->width) * image->height * 4);
            } else {
                expectOneLineError(error);
            }
        }
    }
}

}  // namespace
