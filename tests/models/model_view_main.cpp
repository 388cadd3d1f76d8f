// Draws an OBJ model in the cloth programs' window, view and light, and compares the frame with
// a picture of the program's own frame (a PNG of record.sh):
//   model_view MODEL.obj TURN_DEGREES FRAME.png MAX_DIFFERING_PIXELS
// prints the pixels that differ and the largest difference of a channel, and exits 0 when no
// more pixels differ than allowed, 1 when more do, 2 on a bad input. Or writes the frame as a
// picture (the README's exported cloth), exiting 0 when it is written:
//   model_view MODEL.obj TURN_DEGREES --picture OUT.png

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "image_loader.h"
#include "model_draw.h"
#include "obj_reader.h"

namespace {

constexpr int kSize = 500;  // the cloth programs' window

models::Model model;
models::Image reference;
float turn = 0.0f;
long allowed = 0;
std::string picturePath;  // where the frame goes, or empty to compare it with reference

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "model_view: %s\n", message.c_str());
    std::exit(2);
}

void display() {
    // The cloth programs' start-up state and view, then one frame with the model for the cloth.
    glViewport(0, 0, kSize, kSize);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(9.5, -10.0, 50.0, 9.5, -10.0, 0.0, 0.0, 1.0, 0.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotatef(turn, 0.0f, 1.0f, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    models::drawModel(model);
    glPopMatrix();
    glFinish();

    std::vector<unsigned char> pixels(std::size_t(kSize) * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!picturePath.empty()) {
        // RGB, as the program's pictures are; GL's rows go bottom-up, a PNG's top-down.
        std::vector<unsigned char> rgb;
        rgb.reserve(std::size_t(kSize) * kSize * 3);
        for (std::size_t p = 0; p < pixels.size(); p += 4) {
            rgb.insert(rgb.end(), pixels.begin() + long(p), pixels.begin() + long(p) + 3);
        }
        stbi_flip_vertically_on_write(1);
        if (stbi_write_png(picturePath.c_str(), kSize, kSize, 3, rgb.data(), 0) == 0) {
            fail("cannot write " + picturePath);
        }
        std::exit(0);
    }
    long differing = 0;
    int largest = 0;
    for (std::size_t p = 0; p < pixels.size(); p += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(int(pixels[p + c]) - int(reference.rgba[p + c])));
        }
        differing += worst > 0 ? 1 : 0;
        largest = std::max(largest, worst);
    }
    std::printf("%ld pixels differ, by at most %d\n", differing, largest);
    std::fflush(stdout);
    std::exit(differing <= allowed ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc != 5) {
        fail(
            "usage: model_view MODEL.obj TURN_DEGREES FRAME.png MAX_DIFFERING_PIXELS\n"
            "       model_view MODEL.obj TURN_DEGREES --picture OUT.png");
    }
    std::string error;
    std::optional<models::Model> read = models::readModel(argv[1], &error);
    if (!read) {
        fail(error);
    }
    model = std::move(*read);
    turn = std::strtof(argv[2], nullptr);
    if (std::string(argv[3]) == "--picture") {
        picturePath = argv[4];
    } else {
        std::optional<models::Image> picture = models::loadImage(argv[3], &error);
        if (!picture) {
            fail(error);
        }
        if (picture->width != kSize || picture->height != kSize) {
            fail(std::string(argv[3]) + " is not " + std::to_string(kSize) + " pixels square");
        }
        reference = std::move(*picture);
        allowed = std::strtol(argv[4], nullptr, 10);
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kSize, kSize);
    glutCreateWindow("model_view");
    glutDisplayFunc(display);
    glutMainLoop();
}
