// The calls the recording library logs as the program starts, with its
// window 640 x 480: the module loaded, the context, the window, the fixed
// GL state, the callbacks, the main loop and the first reshape.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string> startupCalls = {
    "loaded",
    "createGlContext",
    "glutInit(null, null)",
    "glutInitWindowSize(640, 480)",
    "glutInitWindowPosition(0, 0)",
    "glutInitDisplayMode(0x12)",
    "glutCreateWindow(\"Plenara - Shows morphing platonic polyhedra\")",
    "glClearDepth(1)",
    "glClearColor(0, 0, 0, 1)",
    "glColor3f(1, 1, 1)",
    "glClear(0x4100)",
    "glFlush()",
    "glutSwapBuffers()",
    "glLightfv(0x4000, 0x1200, {0, 0, 0, 1})",
    "glLightfv(0x4000, 0x1201, {1, 1, 1, 1})",
    "glLightfv(0x4000, 0x1203, {1, 1, 1, 0})",
    "glLightfv(0x4001, 0x1200, {0, 0, 0, 1})",
    "glLightfv(0x4001, 0x1201, {1, 1, 1, 1})",
    "glLightfv(0x4001, 0x1203, {-1, -1, 1, 0})",
    "glLightModelfv(0xB53, {0.5, 0.5, 0.5, 1})",
    "glLightModelfv(0xB52, {1})",
    "glEnable(0xB50)",
    "glEnable(0x4000)",
    "glEnable(0x4001)",
    "glEnable(0xB71)",
    "glEnable(0xBA1)",
    "glMaterialfv(0x408, 0x1601, {60})",
    "glMaterialfv(0x408, 0x1202, {0.699999988, 0.699999988, 0.699999988, 1})",
    "glHint(0xC54, 0x1101)",
    "glHint(0xC50, 0x1101)",
    "glHint(0xC53, 0x1101)",
    "glShadeModel(0x1D01)",
    "glutReshapeFunc(callback)",
    "glutKeyboardFunc(callback)",
    "glutIdleFunc(callback)",
    "glutDisplayFunc(callback)",
    "glutMainLoop()",
    "glViewport(0, 0, 640, 480)",
    "glMatrixMode(0x1701)",
    "glLoadIdentity()",
    "glFrustum(-1, 1, -1, 1, 5, 15)",
    "glMatrixMode(0x1700)",
};
