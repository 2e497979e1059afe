// The probe's own code is nothing: its objects are those of the PostgreSQL
// path's libraries, taken whole (CMakeLists.txt).
namespace lirva::test {
int postgresPathProbe()
{
    return 0;
}
} // namespace lirva::test
