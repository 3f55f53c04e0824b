// A shared library that carries resources of its own.
extern "C" int res_test_plugin_answer() { return 42; }
