def main():
    n = 200000
    prime = [True] * (n + 1)
    prime[1] = False
    count = 0
    for i in range(2, n + 1):
        if prime[i]:
            count = count + 1
            for j in range(i * i, n + 1, i):
                prime[j] = False
    print(count)


main()
