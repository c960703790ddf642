"""The bench's Python scripts' own options, as script_options.sh gives the shell
ones: --help and --version answered, any other option refused, as the disk's
programs do, before anything is started.

    from script_options import answer_options
    answer_options(__file__, __doc__, sys.argv[1:])"""

import os
import re
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def answer_options(script, usage, arguments):
    name = os.path.basename(script)
    if '--help' in arguments:
        print(usage)
        sys.exit(0)
    if '--version' in arguments:
        with open(os.path.join(REPOSITORY, 'CMakeLists.txt')) as f:
            print(name, re.search(r'project\(Volmira VERSION ([0-9.]+)', f.read()).group(1))
        sys.exit(0)
    for argument in arguments:
        if argument.startswith('-') and argument != '-':
            print('%s: unknown option %s (try --help)' % (name, argument), file=sys.stderr)
            sys.exit(2)
