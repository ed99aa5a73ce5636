# Sourced by the peer scripts: sets $python to a Python with SimPy, installing python3-simpy3 with
# apt-get when SimPy is missing. The package goes into the system's Python, which may not be the
# first python3 on the path.
python=python3
python3 -c 'import simpy' 2>/dev/null || python=/usr/bin/python3
if ! "$python" -c 'import simpy' 2>/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -q python3-simpy3 >/dev/null; else sudo apt-get install -y -q python3-simpy3 >/dev/null; fi
fi
