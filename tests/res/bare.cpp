// A shared library without resources that depends on one with resources.
extern "C" int res_test_plugin_answer();
extern "C" int res_test_bare_answer() { return res_test_plugin_answer(); }
