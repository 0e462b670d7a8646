// Hands the command line to the suite runner and returns its result as the exit status.
int RunUiSuite(int argc, char** argv);

int main(int argc, char** argv) {
    return RunUiSuite(argc, argv);
}
